#include "platform/kit/LoadFailureView.h"

#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"

#include <QLabel>

namespace {
constexpr int kMessageHeight = 90;
constexpr QSize kPictureSize(75, 76);
constexpr QSize kButtonSize(133, 38);
} // namespace

LoadFailureView::LoadFailureView(QWidget* parent)
    : QWidget(parent), m_message(new Label(this)), m_picture(new ImageView(this)), m_reload(new Button(this))
{
    setObjectName(QStringLiteral("loadFailureView"));
    m_message->setObjectName(QStringLiteral("requestFailMessage"));
    m_message->setText(QStringLiteral("咦？网络出错了，请检查网络连接"));
    m_message->setAlignment(Qt::AlignCenter);
    QPalette palette = m_message->palette();
    palette.setColor(QPalette::WindowText, QColor(140, 140, 140));
    m_message->setPalette(palette);
    m_picture->setObjectName(QStringLiteral("requestFailImage"));
    m_reload->setObjectName(QStringLiteral("requestFailReload"));
    m_reload->setTitle(QStringLiteral("重新加载"));
    m_reload->setBackgroundColor(Qt::white);
    m_reload->setTitleColor(QColor(77, 77, 77));
    m_reload->setBorderWidth(1.0);
    m_reload->setBorderColor(QColor(223, 223, 223));
    m_reload->setCornerRadius(5.0);
    connect(m_reload, &Button::clicked, this, &LoadFailureView::reloadRequested);
    layoutContents();
}

void LoadFailureView::setPicture(const QImage& picture)
{
    m_picture->setImage(picture);
}

void LoadFailureView::setTextFont(const QFont& messageFont, const QFont& buttonFont)
{
    m_message->setFont(messageFont);
    m_reload->setTitleFont(buttonFont);
}

void LoadFailureView::layoutContents()
{
    // The message is centred on the panel, the picture right above it, the button right below.
    QRectF centred(0, 0, width(), kMessageHeight);
    centred.moveCenter(QRectF(rect()).center());
    const QRect frame = centred.toRect();
    m_message->setGeometry(frame);
    m_picture->setGeometry(QRectF((width() - kPictureSize.width()) * 0.5, frame.top() - kPictureSize.height(),
                                  kPictureSize.width(), kPictureSize.height())
                               .toRect());
    m_reload->setGeometry(QRectF((width() - kButtonSize.width()) * 0.5, frame.top() + frame.height(),
                                 kButtonSize.width(), kButtonSize.height())
                              .toRect());
}

void LoadFailureView::resizeEvent(QResizeEvent*)
{
    layoutContents();
}
