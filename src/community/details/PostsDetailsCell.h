#pragma once

#include "community/details/PostsDetailsCellFrame.h"
#include "platform/kit/TableViewCell.h"

#include <QPointer>

#include <memory>

class CollectButton;
class HeadPortraitView;
class ImageView;
class LikeButton;
class LinkLabel;
class PostsDetailsCellDelegate;
class PostsImageListView;
class QLabel;
class ReviewButton;
struct TextLink;

// The post itself at the top of its details screen: the author, the text with its links, the
// pictures, the time and the like, comment and collect buttons. Like and collect change the post
// at once, then ask the server, and take the change back when the server refuses.
class PostsDetailsCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit PostsDetailsCell(QWidget* parent = nullptr);
    ~PostsDetailsCell() override;

    void setPostsDetailsCellFrame(const std::shared_ptr<PostsDetailsCellFrame>& frame);
    void setDelegate(PostsDetailsCellDelegate* delegate) { m_delegate = delegate; }
    void setDetailCategory(const QString& category) { m_detailCategory = category; }

    void like();
    void collect();
    // A like or collect of this row is on its way; taps wait for it.
    bool isRequesting() const { return m_requestCount > 0; }
    LinkLabel* contentLabel() const { return m_content; }
    PostsImageListView* pictures() const { return m_pictures; }

private:
    void toggleLike();
    void toggleCollect();
    void sendToggle(bool isLike);
    void linkTapped(const TextLink& link);
    void contentLongPressed();
    void checkUser();
    void fill();

    std::shared_ptr<PostsDetailsCellFrame> m_frame;
    PostsDetailsCellDelegate* m_delegate = nullptr;
    QString m_detailCategory;
    int m_requestCount = 0;

    HeadPortraitView* m_avatar;
    QLabel* m_name;
    LinkLabel* m_content;
    ImageView* m_essenceSign;
    ImageView* m_hotSign;
    PostsImageListView* m_pictures;
    QLabel* m_time;
    LikeButton* m_likeButton;
    ReviewButton* m_reviewButton;
    CollectButton* m_collectButton;
    QWidget* m_separator;
};
