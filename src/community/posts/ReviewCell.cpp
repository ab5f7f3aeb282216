#include "community/posts/ReviewCell.h"

#include "community/posts/PostsLabelText.h"
#include "community/rules/ServerValueReader.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/LinkLabel.h"
#include "platform/kit/Pasteboard.h"
#include "platform/kit/WebAddressDetector.h"
#include "ui/CommonHelp.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/ThemeColor.h"

#include <QPointer>

namespace {

const QColor kReviewLineGrey(245, 245, 245);
const QColor kReviewPressedGrey(230, 230, 230, 204);

// Link data: which name the range stands for; web addresses carry none.
enum class ReviewLink { Author = 1, Addressee = 2, Picture = 3 };

} // namespace

ReviewCell::ReviewCell(QWidget* parent) : TappableView(parent)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kReviewLineGrey);
    setPalette(palette);
    setAutoFillBackground(true);
    m_reviewSign = CommonHelp::createImageViewWithFrame(QRectF(), QStringLiteral("zazAzozuv_common_reviewSign.png"),
                                                        this);
    m_reviewSign->setObjectName(QStringLiteral("reviewSign"));
    m_content = new LinkLabel(this);
    m_content->setObjectName(QStringLiteral("reviewContent"));
    // Wrapped between words, as the line's height was measured: breaking anywhere tears words of
    // spaced scripts (Arabic, Latin) apart.
    PostsLabelText::applyStyle(m_content, ReviewCellFrame::textStyle(false));
    connect(m_content, &LinkLabel::linkTapped, this, &ReviewCell::linkTapped);
    connect(m_content, &LinkLabel::tapped, this, &ReviewCell::labelTapped);
    connect(m_content, &LinkLabel::longPressed, this, [this](int) { longPressToDo(); });
    connect(m_content, &LinkLabel::linkLongPressed, this, [this](const TextLink&) { longPressToDo(); });
}

void ReviewCell::setReviewCellFrame(const ReviewCellFrame& frame)
{
    m_frame = frame;
    m_content->setText(frame.text());
    m_content->setGeometry(frame.contentFrame().toRect());
    if (frame.isMoreLine())
        return;
    m_reviewSign->setVisible(!frame.isReply());
    m_reviewSign->setGeometry(frame.reviewSignFrame().toRect());
    const QString text = frame.text();
    if (frame.hasPicture()) {
        const QImage mark = ImageHelpers::imageWithGradientTintColor(
            ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_common_chooseImage.png")), QColor(128, 128, 128));
        m_content->appendImage(mark, QSizeF(10, 10), int(ReviewLink::Picture));
    }
    const QColor theme = ThemeColor::gloablTextColor();
    const int nameAt = text.indexOf(frame.name());
    if (!frame.name().isEmpty() && nameAt >= 0)
        m_content->addLink(TextLink{nameAt, int(frame.name().size()), QUrl(), int(ReviewLink::Author)}, theme);
    if (frame.oneReview().contains(QStringLiteral("topic_to_name")) && !frame.toName().isEmpty()) {
        // The same name twice: the second one answers.
        const int from = frame.name() == frame.toName() ? int(frame.name().size()) : 0;
        const int toAt = text.indexOf(frame.toName(), from);
        if (toAt >= 0)
            m_content->addLink(TextLink{toAt, int(frame.toName().size()), QUrl(), int(ReviewLink::Addressee)}, theme);
    }
    // Only the review's own words can hold an address; a name never becomes one.
    const int wordsAt = frame.contentStart();
    for (TextLink address : WebAddressDetector::find(frame.content())) {
        address.location += wordsAt;
        address.data = QVariant();
        m_content->addLink(address, theme);
    }
}

void ReviewCell::linkTapped(const TextLink& link)
{
    ReviewCellDelegate* delegate = m_delegate.get();
    if (!delegate || !link.data.isValid())
        return;
    const QVariantMap& review = m_frame.oneReview();
    const QString tapped = m_content->text().mid(link.location, link.length);
    if (link.data.toInt() == int(ReviewLink::Picture))
        return;
    if (tapped == m_frame.name())
        delegate->checkUserInfoWithTapId(ServerValueReader::intFrom(review, "user_id"), ServerValueReader::intFrom(review, "role_type"));
    else if (tapped == m_frame.toName())
        delegate->checkUserInfoWithTapId(ServerValueReader::intFrom(review, "topic_to"), ServerValueReader::intFrom(review, "topic_to_role_type"));
}

void ReviewCell::labelTapped()
{
    if (ReviewCellDelegate* delegate = m_delegate.get())
        delegate->clickReviewCell(m_frame);
}

QString ReviewCell::getPasteContent() const
{
    return m_frame.content();
}

void ReviewCell::setPressedLook(bool pressed)
{
    QPalette palette = m_content->palette();
    palette.setColor(QPalette::Window, pressed ? kReviewPressedGrey : QColor(Qt::transparent));
    m_content->setPalette(palette);
    m_content->setAutoFillBackground(pressed);
}

void ReviewCell::longPressToDo()
{
    if (m_copySheet)
        return;
    setPressedLook(true);
    QPointer<ReviewCell> self(this);
    const QString words = getPasteContent();
    AlertView* sheet = AlertView::actionSheet(QString(), QStringLiteral("取消"), QString(), {QStringLiteral("复制")},
                                              [self, words](int index) {
                                                  if (index == 0)
                                                      Pasteboard::setString(words);
                                                  if (self)
                                                      self->setPressedLook(false);
                                              });
    sheet->setObjectName(QStringLiteral("reviewCopySheet"));
    m_copySheet = sheet;
    sheet->show();
}
