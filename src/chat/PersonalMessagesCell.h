#pragma once

#include "platform/kit/TableViewCell.h"

#include <QVariantMap>

class QLabel;

// A row of the private messages: the partner's name and the time on the first line, the last
// message under them.
class PersonalMessagesCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit PersonalMessagesCell(const QString& reuseIdentifier, QWidget* parent = nullptr);

    void setOneMessage(const QVariantMap& message);
    const QVariantMap& oneMessage() const { return m_message; }
    QLabel* name() const { return m_name; }
    QLabel* time() const { return m_time; }
    QLabel* content() const { return m_content; }

private:
    QVariantMap m_message;
    QLabel* m_name;
    QLabel* m_time;
    QLabel* m_content;
};
