#pragma once

#include "community/rules/Posts.h"
#include "platform/kit/TableViewCell.h"

class Button;
class ImageView;
class LinkLabel;
class QLabel;
class ReviewButton;

// One row of the product-experience board: the signs and the one-line title, and for posts that
// are not pinned the time, the author and the review count above a thin line. The last pinned
// row ends in a thick band.
class ProductExperienceAreaCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit ProductExperienceAreaCell(const QString& reuseIdentifier, QWidget* parent = nullptr);

    // Set before the post.
    void setIsLastTopPosts(bool last) { m_isLastTopPosts = last; }
    bool isLastTopPosts() const { return m_isLastTopPosts; }
    void setPosts(const Posts& posts);
    const Posts& posts() const { return m_posts; }

    LinkLabel* titleLabel() const { return m_content; }
    ImageView* topSign() const { return m_topSign; }
    ImageView* picSign() const { return m_picSign; }
    ImageView* essenceSign() const { return m_essenceSign; }
    ImageView* hotSign() const { return m_hotSign; }
    Button* userName() const { return m_userName; }
    ReviewButton* reviewButton() const { return m_reviewButton; }
    QLabel* timeLabel() const { return m_time; }
    QWidget* line() const { return m_line; }

protected:
    void layoutSubviews() override;

private:
    Posts m_posts;
    bool m_isLastTopPosts = false;
    LinkLabel* m_content;
    ImageView* m_topSign;
    ImageView* m_picSign;
    ImageView* m_essenceSign;
    ImageView* m_hotSign;
    Button* m_userName;
    ReviewButton* m_reviewButton;
    QLabel* m_time;
    QWidget* m_line;
};
