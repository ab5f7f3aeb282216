#pragma once

#include "community/details/ReviewRowFrame.h"
#include "platform/kit/PhotoBrowser.h"
#include "platform/kit/TableViewCell.h"

#include <functional>
#include <memory>

class ImageView;
class LinkLabel;
class QLabel;
class User;
struct TextLink;

// One row under the post: a comment (name, time, text, picture), a reply ("A回复B:text" with
// both names as links, picture) or the "更多回复" / "收起回复" switch. Its reuse identifier
// names its kind.
class ReviewRowCell : public TableViewCell, private PhotoBrowserDelegate
{
    Q_OBJECT
public:
    ReviewRowCell(ReviewRowFrame::Kind kind, QWidget* parent = nullptr);

    static QString reuseIdentifierFor(ReviewRowFrame::Kind kind);

    void setFrame(const std::shared_ptr<ReviewRowFrame>& frame);
    const std::shared_ptr<ReviewRowFrame>& rowFrame() const { return m_frame; }
    LinkLabel* contentLabel() const { return m_content; }

    std::function<void(const User& user)> personTapped;
    // A tap on a reply's text away from its links: the same as selecting the row.
    std::function<void()> textTapped;

    // The row's picture, large, in the photo browser.
    void openPicture();
    ImageView* picture() const { return m_picture; }

private:
    QImage placeholderImageForIndex(PhotoBrowser*, int) override;
    QUrl highQualityImageURLForIndex(PhotoBrowser*, int) override;
    void replyLinkTapped(const TextLink& link);
    void contentLongPressed();

    ReviewRowFrame::Kind m_kind;
    std::shared_ptr<ReviewRowFrame> m_frame;
    QWidget* m_topLine = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_time = nullptr;
    LinkLabel* m_content = nullptr;
    ImageView* m_picture = nullptr;
    QLabel* m_moreLabel = nullptr;
    ImageView* m_expandImage = nullptr;
};
