#include "community/details/ReviewRowCell.h"

#include "community/rules/ServerValueReader.h"
#include "community/rules/TopicReview.h"
#include "community/rules/User.h"
#include "community/TappableView.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/LinkLabel.h"
#include "platform/kit/Pasteboard.h"
#include "platform/kit/WebAddressDetector.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageLibrary.h"
#include "ui/ThemeColor.h"
#include "ui/ZazAzozuvTool.h"

#include <QLabel>
#include <QPointer>

namespace {

enum class ReplyName { Author, Addressee };

void paintRowBackground(QWidget* row, int level)
{
    row->setAutoFillBackground(true);
    QPalette palette = row->palette();
    palette.setColor(QPalette::Window, QColor(level, level, level));
    row->setPalette(palette);
}

User reviewUser(const QVariantMap& review, const char* idKey, const char* roleKey)
{
    User user;
    user.setUserId(review.value(QLatin1String(idKey)).toString());
    user.setRoleType(ServerValueReader::intFrom(review, roleKey));
    return user;
}

} // namespace

QString ReviewRowCell::reuseIdentifierFor(ReviewRowFrame::Kind kind)
{
    switch (kind) {
    case ReviewRowFrame::Kind::Comment:
        return QStringLiteral("PostsDetailsCommentCell");
    case ReviewRowFrame::Kind::Reply:
        return QStringLiteral("PostsDetailsReviewCell");
    case ReviewRowFrame::Kind::MoreReplies:
        break;
    }
    return QStringLiteral("PostsDetailsMoreReviewCell");
}

ReviewRowCell::ReviewRowCell(ReviewRowFrame::Kind kind, QWidget* parent)
    : TableViewCell(Style::Default, reuseIdentifierFor(kind), parent), m_kind(kind)
{
    setObjectName(reuseIdentifierFor(kind));
    QWidget* content = contentView();
    if (kind == ReviewRowFrame::Kind::MoreReplies) {
        paintRowBackground(this, 245);
        m_moreLabel = CommonHelp::createLabelWithFrame(QRectF(), QString(), Qt::black, AppFont::font(13), content);
        m_moreLabel->setObjectName(QStringLiteral("moreReviewLabel"));
        m_expandImage = CommonHelp::createImageViewWithFrame(QRectF(), QString(), content);
        return;
    }
    paintRowBackground(this, kind == ReviewRowFrame::Kind::Comment ? 250 : 245);
    if (kind == ReviewRowFrame::Kind::Comment) {
        m_topLine = CommonHelp::createViewWithFrame(QRectF(), QColor(245, 245, 245), content);
        auto* nameTap = new TappableView(content);
        nameTap->setObjectName(QStringLiteral("commentAuthorName"));
        m_name = new Label(nameTap);
        m_name->setFont(AppFont::font(12));
        QPalette palette = m_name->palette();
        palette.setColor(QPalette::WindowText, ThemeColor::gloablTextColor());
        m_name->setPalette(palette);
        connect(nameTap, &TappableView::tapped, this, [this] {
            if (personTapped && m_frame)
                personTapped(reviewUser(m_frame->oneReview(), "user_id", "role_type"));
        });
        m_time = CommonHelp::createLabelWithFrame(QRectF(), QString(), QColor(128, 128, 128), AppFont::font(11), content);
        m_time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    m_content = new LinkLabel(content);
    m_content->setObjectName(QStringLiteral("reviewContent"));
    m_content->setFont(AppFont::font(12));
    m_content->setNumberOfLines(0);
    m_content->setLineSpacing(kind == ReviewRowFrame::Kind::Comment ? ReviewRowFrame::commentLineSpacing
                                                                   : ReviewRowFrame::replyLineSpacing);
    m_content->setLinkColor(ThemeColor::gloablTextColor());
    connect(m_content, &LinkLabel::tapped, this, [this] {
        if (textTapped)
            textTapped();
    });
    connect(m_content, &LinkLabel::linkTapped, this, [this](const TextLink& link) {
        if (m_kind == ReviewRowFrame::Kind::Reply)
            replyLinkTapped(link);
        else if (textTapped)
            textTapped();  // an address in a comment is an ordinary tap on its text
    });
    connect(m_content, &LinkLabel::longPressed, this, [this](int) { contentLongPressed(); });

    m_picture = new ImageView(QImage(), content);
    m_picture->setObjectName(QStringLiteral("reviewPicture"));
    m_picture->setContentMode(ImageView::ContentMode::ScaleToFill);
    auto* pictureTap = new TappableView(m_picture);
    pictureTap->setObjectName(QStringLiteral("reviewPictureTap"));
    pictureTap->setGeometry(0, 0, 80, 80);
    m_picture->setUserInteractionEnabled(true);
    connect(pictureTap, &TappableView::tapped, this, [this] { openPicture(); });
}

void ReviewRowCell::openPicture()
{
    if (!m_frame || TopicReview::firstPicture(m_frame->oneReview()).isEmpty())
        return;
    // Only the first picture of a review is ever shown.
    auto* browser = new PhotoBrowser(contentView(), 1, m_picture->geometry(), 0);
    browser->setObjectName(QStringLiteral("reviewPhotoBrowser"));
    browser->setDelegate(this);
    browser->show();
}

QImage ReviewRowCell::placeholderImageForIndex(PhotoBrowser*, int)
{
    return m_picture->image();
}

QUrl ReviewRowCell::highQualityImageURLForIndex(PhotoBrowser*, int)
{
    return QUrl(TopicReview::firstPicture(m_frame->oneReview()).value(QStringLiteral("enlarge")).toString());
}

void ReviewRowCell::setFrame(const std::shared_ptr<ReviewRowFrame>& frame)
{
    m_frame = frame;
    const QVariantMap& review = frame->oneReview();
    if (m_kind == ReviewRowFrame::Kind::MoreReplies) {
        const bool expanded = TopicReview::isExpanded(review);
        m_moreLabel->setGeometry(frame->moreReviewLabelFrame().toRect());
        m_moreLabel->setText(expanded ? QStringLiteral("收起回复") : QStringLiteral("更多回复"));
        m_expandImage->setGeometry(frame->expandImageViewFrame().toRect());
        m_expandImage->setImage(ImageLibrary::imageNamed(expanded ? QStringLiteral("postsDetails_packup.png")
                                                                  : QStringLiteral("postsDetails_expand.png")));
        return;
    }
    const QString text = frame->rowText();
    m_content->setGeometry(frame->contentFrame().toRect());
    m_content->setText(text);
    if (m_kind == ReviewRowFrame::Kind::Comment) {
        m_topLine->setGeometry(frame->topLineFrame().toRect());
        m_name->parentWidget()->setGeometry(frame->accountNameFrame().toRect());
        m_name->setGeometry(QRect(QPoint(0, 0), frame->accountNameFrame().size().toSize()));
        m_name->setText(frame->authorName());
        m_time->setGeometry(frame->createdAtFrame().toRect());
        m_time->setText(ZazAzozuvTool::getTimeWithCreatedAt(review.value(QStringLiteral("created_at")).toString()));
        m_content->setDetectsWebAddresses(true);
    } else {
        const QString author = frame->authorName();
        const QString addressee = frame->addresseeName();
        m_content->addLink(TextLink{0, int(author.size()), QUrl(), int(ReplyName::Author)}, ThemeColor::gloablTextColor());
        const int addresseeAt = int(author.size()) + 2;  // after "回复"
        m_content->addLink(TextLink{addresseeAt, int(addressee.size()), QUrl(), int(ReplyName::Addressee)},
                           ThemeColor::gloablTextColor());
        // Addresses only in the content, never in the names; a tap on them opens nothing.
        const int contentAt = addresseeAt + int(addressee.size()) + 1;
        for (const TextLink& address : WebAddressDetector::find(text.mid(contentAt)))
            m_content->addColor(ThemeColor::gloablTextColor(), contentAt + address.location, address.length);
    }
    const QVariantMap picture = TopicReview::firstPicture(review);
    m_picture->setVisible(!picture.isEmpty());
    if (!picture.isEmpty()) {
        m_picture->setGeometry(frame->imageViewFrame().toRect());
        m_picture->setImageWithURL(QUrl(picture.value(QStringLiteral("thumb")).toString()),
                                   ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_common_image_default.png")));
    }
}

void ReviewRowCell::replyLinkTapped(const TextLink& link)
{
    if (!m_frame || !personTapped)
        return;
    const QVariantMap& review = m_frame->oneReview();
    // Both links of a reply to oneself open the author, as the names read the same.
    const bool sameName = m_frame->authorName() == m_frame->addresseeName();
    if (link.data.toInt() == int(ReplyName::Author) || sameName)
        personTapped(reviewUser(review, "user_id", "role_type"));
    else
        personTapped(reviewUser(review, "topic_to", "topic_to_role_type"));
}

void ReviewRowCell::contentLongPressed()
{
    if (!m_frame)
        return;
    const QString copied = m_frame->pasteContent();
    const bool isReply = m_kind == ReviewRowFrame::Kind::Reply;
    m_content->setStyleSheet(QStringLiteral("background: rgba(230,230,230,0.8);"));
    QPointer<ReviewRowCell> self(this);
    AlertView* sheet = AlertView::actionSheet(QString(), QStringLiteral("取消"), isReply ? QString() : copied,
                                              {QStringLiteral("复制")}, [self, copied, isReply](int index) {
                                                  if (!self)
                                                      return;
                                                  self->m_content->setStyleSheet(QString());
                                                  if (index == (isReply ? 0 : 1))
                                                      Pasteboard::setString(copied);
                                              });
    sheet->show();
}
