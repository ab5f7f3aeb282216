#include "chat/ChatBubbleView.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/LinkLabel.h"
#include "platform/kit/PictureDecoder.h"
#include "platform/kit/WebAddressDetector.h"
#include "ui/ConvertToCommonEmoticonsHelper.h"
#include "ui/ImageLibrary.h"

#include <QFontMetrics>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kSentColour(162, 229, 99);
const QColor kReceivedColour(255, 255, 255);
const int kPictureSide = 120;
const int kVoiceWidth = 90;
const int kLocationWidth = 180;
const int kLocationMapHeight = 80;
const int kTailWidth = 6;

QFont bubbleFont()
{
    QFont font;
    font.setPixelSize(15);
    return font;
}

QSize pictureSize(const QString& path)
{
    const QSize size = path.isEmpty() ? QSize() : QImageReader(path).size();
    if (!size.isValid() || size.isEmpty())
        return QSize(kPictureSide, kPictureSide);
    return size.scaled(kPictureSide, kPictureSide, Qt::KeepAspectRatio).expandedTo(QSize(40, 40));
}

QString thumbnailOf(const ChatRow& model)
{
    const ChatMessageBody& body = model.message.messageBodies.first();
    if (!body.thumbnailLocalPath.isEmpty())
        return body.thumbnailLocalPath;
    return model.kind() == ChatMessageBody::Kind::Image ? body.localPath : QString();
}

} // namespace

ChatBubbleView::ChatBubbleView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("bubbleView"));
    // Words wrap, and a word longer than the bubble breaks inside: the bubble never grows past
    // its width whatever was sent.
    m_text = new LinkLabel(this);
    m_text->setObjectName(QStringLiteral("bubbleText"));
    m_text->setFont(bubbleFont());
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_text->setDetectsWebAddresses(true);
    connect(m_text, &LinkLabel::tapped, this, &ChatBubbleView::tapped);
    connect(m_text, &LinkLabel::linkTapped, this,
            [this](const TextLink& link) { emit linkTapped(link.url.toString(QUrl::FullyEncoded)); });
    m_picture = new ImageView(this);
    m_picture->setObjectName(QStringLiteral("bubblePicture"));
    m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_detail = new Label(this);
    m_detail->setObjectName(QStringLiteral("bubbleDetail"));
    QFont small;
    small.setPixelSize(12);
    m_detail->setFont(small);
    m_detail->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize ChatBubbleView::sizeFor(const ChatRow& model)
{
    const int inner = 2 * padding + kTailWidth;
    switch (model.kind()) {
    case ChatMessageBody::Kind::Text: {
        const QSize text = LinkLabel::sizeThatFits(
            ConvertToCommonEmoticonsHelper::convertToSystemEmoticons(model.textContent()), bubbleFont(), textWidth);
        return QSize(qMax(text.width(), 20) + inner, qMax(text.height(), 20) + 2 * padding);
    }
    case ChatMessageBody::Kind::Image:
    case ChatMessageBody::Kind::Video:
        return pictureSize(thumbnailOf(model)) + QSize(inner, 2 * padding);
    case ChatMessageBody::Kind::Voice:
        return QSize(kVoiceWidth + inner, 20 + 2 * padding);
    case ChatMessageBody::Kind::Location:
        return QSize(kLocationWidth + inner, kLocationMapHeight + 20 + 2 * padding);
    case ChatMessageBody::Kind::File:
        break;
    }
    return QSize(40, 40);
}

void ChatBubbleView::setModel(const ChatRow& model)
{
    m_model = model;
    const ChatMessageBody body = model.message.messageBodies.value(0);
    const int left = padding + (model.isSender ? 0 : kTailWidth);
    const QSize size = sizeFor(model);
    const QRect inside(left, padding, size.width() - 2 * padding - kTailWidth, size.height() - 2 * padding);
    m_text->hide();
    m_picture->hide();
    m_detail->hide();
    QPalette palette = m_detail->palette();
    palette.setColor(QPalette::WindowText, QColor(60, 60, 60));
    m_detail->setPalette(palette);
    switch (model.kind()) {
    case ChatMessageBody::Kind::Text:
        // Sent with bracket codes; shown as the faces they stand for.
        m_text->setText(ConvertToCommonEmoticonsHelper::convertToSystemEmoticons(body.text));
        m_text->setGeometry(inside);
        m_text->show();
        break;
    case ChatMessageBody::Kind::Image:
    case ChatMessageBody::Kind::Video: {
        const QString thumbnail = thumbnailOf(model);
        QImage picture = thumbnail.isEmpty() ? QImage()
                                             : PictureDecoder::readFile(thumbnail, (QSizeF(inside.size()) * devicePixelRatioF()).toSize());
        if (picture.isNull()) {
            picture = QImage(inside.size(), QImage::Format_RGB32);
            picture.fill(QColor(210, 210, 210));
        }
        m_picture->setImage(picture);
        m_picture->setGeometry(inside);
        m_picture->show();
        if (model.kind() == ChatMessageBody::Kind::Video) {
            m_detail->setText(QStringLiteral("▶ %1\"").arg(body.duration));
            palette.setColor(QPalette::WindowText, Qt::white);
            m_detail->setPalette(palette);
            m_detail->setGeometry(inside.left() + 6, inside.bottom() - 20, inside.width() - 12, 18);
            m_detail->show();
        }
        break;
    }
    case ChatMessageBody::Kind::Voice:
        m_detail->setText((model.isPlaying ? QStringLiteral("■ ") : QStringLiteral("🔊 "))
                          + QStringLiteral("%1\"").arg(body.duration));
        m_detail->setGeometry(inside);
        m_detail->setAlignment(model.isSender ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
        m_detail->show();
        break;
    case ChatMessageBody::Kind::Location:
        m_picture->setImage(ImageLibrary::imageNamed(QStringLiteral("chat_location_preview.png")));
        m_picture->setGeometry(inside.left(), inside.top(), inside.width(), kLocationMapHeight);
        m_picture->show();
        m_detail->setText(QFontMetrics(m_detail->font()).elidedText(body.address, Qt::ElideRight, inside.width()));
        m_detail->setGeometry(inside.left(), inside.top() + kLocationMapHeight, inside.width(), 20);
        m_detail->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_detail->show();
        break;
    case ChatMessageBody::Kind::File:
        break;
    }
    update();
}

void ChatBubbleView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool sent = m_model.isSender;
    const QRectF box = QRectF(rect()).adjusted(sent ? 0.5 : kTailWidth + 0.5, 0.5, sent ? -kTailWidth - 0.5 : -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, 6, 6);
    const qreal tailX = sent ? box.right() : box.left();
    const qreal direction = sent ? 1 : -1;
    QPainterPath tail;
    tail.moveTo(tailX, 14);
    tail.lineTo(tailX + direction * kTailWidth, 20);
    tail.lineTo(tailX, 26);
    tail.closeSubpath();
    path = path.united(tail);
    painter.setPen(sent ? Qt::NoPen : QPen(QColor(220, 220, 220)));
    painter.setBrush(sent ? kSentColour : kReceivedColour);
    painter.drawPath(path);
}

void ChatBubbleView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void ChatBubbleView::mouseReleaseEvent(QMouseEvent* event)
{
    if (rect().contains(event->position().toPoint()))
        emit tapped();
}
