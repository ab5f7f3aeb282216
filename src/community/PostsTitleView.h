#pragma once

#include "community/TappableView.h"
#include "community/rules/Posts.h"
#include "platform/kit/DelegatePointer.h"

class BelongCircleButton;
class CollectButton;
class ImageView;
class LikeButton;
class PostsTitleViewDelegate;
class QLabel;
class ReviewButton;

// One post in a bordered strip: the author's round head with its badge, the text, the circle
// and the like, collect and comment counts. The whole row is one tap target.
class PostsTitleView : public TappableView
{
    Q_OBJECT
public:
    explicit PostsTitleView(const QRectF& frame, QWidget* parent = nullptr);

    const Posts& posts() const { return m_posts; }
    // A selected like or collect mark is not taken back by a later post without one.
    void setPosts(const Posts& posts);
    void setPostsTitleViewDelegate(PostsTitleViewDelegate* delegate) { m_delegate = delegate; }

    ImageView* headPortraitImageView() const { return m_headPortraitImageView; }
    ImageView* headPortratiSign() const { return m_headPortratiSign; }
    QLabel* postsTitleLabel() const { return m_postsTitleLabel; }
    BelongCircleButton* belongCircleButton() const { return m_belongCircleButton; }
    LikeButton* likeCount() const { return m_likeCount; }
    CollectButton* collectCount() const { return m_collectCount; }
    ReviewButton* reviewCount() const { return m_reviewCount; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void tapSelf();

    ImageView* m_headPortraitImageView;
    ImageView* m_headPortratiSign;
    QLabel* m_postsTitleLabel;
    BelongCircleButton* m_belongCircleButton;
    LikeButton* m_likeCount;
    CollectButton* m_collectCount;
    ReviewButton* m_reviewCount;
    Posts m_posts;
    DelegatePointer<PostsTitleViewDelegate> m_delegate;
};
