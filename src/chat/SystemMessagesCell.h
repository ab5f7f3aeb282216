#pragma once

#include "platform/kit/TableViewCell.h"

#include <QVariantMap>

class QLabel;

// A row of the system-message list: the sender's name (its own tap target), the text, the
// relative time under them and the unread dot.
class SystemMessagesCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit SystemMessagesCell(const QString& reuseIdentifier, QWidget* parent = nullptr);

    // Lays the row out from one message; the dictionary itself is not kept.
    void setOneMessage(const QVariantMap& message);
    QLabel* name() const { return m_name; }
    QLabel* content() const { return m_content; }
    QLabel* time() const { return m_time; }
    QWidget* readed() const { return m_readed; }

signals:
    void nameTapped();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_time;
    QLabel* m_name;
    QLabel* m_content;
    QWidget* m_readed;
};
