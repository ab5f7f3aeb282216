#pragma once

#include "community/PostsImageListView.h"
#include "community/posts/PostsTableViewCellDelegate.h"
#include "community/posts/ReviewCell.h"
#include "platform/kit/TableViewCell.h"

#include <QList>
#include <QPointer>

class BelongCircleButton;
class Button;
class CollectButton;
class HeadPortraitView;
class ImageView;
class LikeButton;
class LinkLabel;
class PostsLikeCell;
class QLabel;
class ReviewButton;
class TappableView;

// The row of every list of posts: author, circle, text with its signs, pictures or a shared
// measurement, time, like, collect and comment counts, and under it the likers and up to three
// review lines. Likes and collects go to the server from here, one at a time per row, shown at
// once and taken back when they fail.
class PostsTableViewCell : public TableViewCell, private ReviewCellDelegate, private PostsImageListViewDelegate
{
    Q_OBJECT
public:
    using Row = PostsTableViewCellDelegate::Row;

    explicit PostsTableViewCell(const QString& reuseIdentifier, QWidget* parent = nullptr);

    void setPostsCellFrame(const Row& frame);
    const Row& postsCellFrame() const { return m_frame; }
    void setPostsTableViewCellDelegate(PostsTableViewCellDelegate* delegate) { m_delegate = delegate; }

    // The likers line and the review lines, one widget each, made once.
    QWidget* reviewTableView() const { return m_reviewLines; }
    PostsLikeCell* likersLine() const { return m_likeCell; }
    ReviewCell* reviewLine(int index) const { return m_reviewCells.value(index); }
    int shownReviewLines() const;

    LinkLabel* contentLabel() const { return m_content; }
    Button* accountNameButton() const { return m_accountName; }
    Button* deleteButton() const { return m_deleteBtn; }
    BelongCircleButton* clubNameButton() const { return m_clubName; }
    ImageView* hotSign() const { return m_hotSign; }
    ImageView* essenceSign() const { return m_essenceSign; }
    PostsImageListView* imageListView() const { return m_imageView; }
    Button* measurementButton() const { return m_measurement; }
    QLabel* timeLabel() const { return m_time; }
    LikeButton* likeButton() const { return m_likeButton; }
    CollectButton* collectButton() const { return m_collectButton; }
    ReviewButton* reviewButton() const { return m_reviewButton; }
    bool isRequesting() const { return m_requsetCount > 0; }

    // Likes, collects and comments are offered only on posts of these flags.
    static bool acceptsActions(const Posts& posts);

    void like();
    void collect();
    // A review line of the inner table was chosen (1 the first review line).
    void selectReviewRow(int row);

private:
    void addPostsSubviews();
    void tapToCheckUser();
    void commentTapped();
    void longPressToDo();
    void linkTapped(const QString& linkText);
    void setContentPressedLook(bool pressed);
    void fillReviewLines();
    // Changes the like or collect of the row's post at once and sends it; a failure takes it back.
    void sendMark(bool likeMark);

    // ReviewCellDelegate
    void checkUserInfoWithTapId(int userId, int roleType) override;
    void clickReviewCell(const ReviewCellFrame& frame) override;
    // PostsImageListViewDelegate
    bool checkFirstResponder() override;

    Row m_frame;
    int m_requsetCount = 0;
    QString m_pasteboardContent;
    TappableView* m_headTarget = nullptr;
    HeadPortraitView* m_headPortrait = nullptr;
    Button* m_accountName = nullptr;
    Button* m_deleteBtn = nullptr;
    BelongCircleButton* m_clubName = nullptr;
    LinkLabel* m_content = nullptr;
    ImageView* m_hotSign = nullptr;
    ImageView* m_essenceSign = nullptr;
    PostsImageListView* m_imageView = nullptr;
    Button* m_measurement = nullptr;
    QLabel* m_time = nullptr;
    LikeButton* m_likeButton = nullptr;
    CollectButton* m_collectButton = nullptr;
    ReviewButton* m_reviewButton = nullptr;
    QWidget* m_reviewLines = nullptr;
    PostsLikeCell* m_likeCell = nullptr;
    QList<ReviewCell*> m_reviewCells;
    // The copy sheet while it is up: a press that goes on, or a second one, opens no other.
    QPointer<QWidget> m_copySheet;
    DelegatePointer<PostsTableViewCellDelegate> m_delegate;
};
