#pragma once

#include "community/rules/Posts.h"
#include "platform/kit/TableViewCell.h"

class ImageView;
class QLabel;

// The compact topic row of the circle manager's home: the author's round head, the post's text
// and how long ago it changed, over a bottom line.
class CircleMainTopicTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    // 62 on the 4-inch screen, else 57.
    static int rowHeight();

    explicit CircleMainTopicTableViewCell(const QString& reuseIdentifier, QWidget* parent = nullptr);

    const Posts& posts() const { return m_posts; }
    void setPosts(const Posts& posts);

    ImageView* headView() const { return m_headView; }
    QLabel* contentLabel() const { return m_contentLabel; }
    QLabel* timeLabel() const { return m_timeLabel; }

protected:
    void layoutSubviews() override;

private:
    ImageView* m_headView;
    QLabel* m_contentLabel;
    QLabel* m_timeLabel;
    QWidget* m_line;
    Posts m_posts;
};
