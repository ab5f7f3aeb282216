#pragma once

#include <QPointer>

#include "community/rules/ReviewCellFrame.h"
#include "platform/kit/DelegatePointer.h"
#include "community/TappableView.h"

class ImageView;
class LinkLabel;
struct TextLink;

class ReviewCellDelegate : public KitDelegate
{
public:
    // A name on the line was tapped.
    virtual void checkUserInfoWithTapId(int userId, int roleType) = 0;
    // The line was tapped outside its names.
    virtual void clickReviewCell(const ReviewCellFrame& frame) = 0;
};

// One review line under a post: the names open their people, a tap elsewhere answers the
// review, a long press offers to copy the review's words. Web addresses in the words are
// coloured and lead nowhere.
class ReviewCell : public TappableView
{
    Q_OBJECT
public:
    explicit ReviewCell(QWidget* parent = nullptr);

    void setReviewCellFrame(const ReviewCellFrame& frame);
    const ReviewCellFrame& reviewCellFrame() const { return m_frame; }
    void setReviewCellDelegate(ReviewCellDelegate* delegate) { m_delegate = delegate; }

    ImageView* reviewSign() const { return m_reviewSign; }
    LinkLabel* contentLabel() const { return m_content; }
    // What "复制" puts on the pasteboard: the review's own words.
    QString getPasteContent() const;

    void longPressToDo();

private:
    void linkTapped(const TextLink& link);
    void labelTapped();
    void setPressedLook(bool pressed);

    ReviewCellFrame m_frame;
    ImageView* m_reviewSign;
    LinkLabel* m_content;
    // The copy sheet while it is up: a press that goes on, or a second one, opens no other.
    QPointer<QWidget> m_copySheet;
    DelegatePointer<ReviewCellDelegate> m_delegate;
};
