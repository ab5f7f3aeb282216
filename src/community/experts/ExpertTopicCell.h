#pragma once

#include "platform/kit/TableViewCell.h"

#include <QVariantMap>

class QLabel;

// A topic of an expert's tabs: the author, how long ago, and the text.
class ExpertTopicCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 80;
    static inline const QString reuseIdentifier = QStringLiteral("PostsTableViewCell");

    explicit ExpertTopicCell(QWidget* parent = nullptr);
    void setTopic(const QVariantMap& topic);
    QLabel* contentLabel() const { return m_content; }

private:
    QLabel* m_author;
    QLabel* m_time;
    QLabel* m_content;
};
