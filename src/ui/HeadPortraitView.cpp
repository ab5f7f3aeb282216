#include "ui/HeadPortraitView.h"

#include "platform/kit/ImageView.h"
#include "ui/ImageLibrary.h"

#include <QUrl>

namespace {

// Escapes what may not stand in an address (blanks, non-Latin text) and keeps its structure.
QUrl escapedAddress(const QString& address)
{
    const QByteArray encoded = QUrl::toPercentEncoding(address, QByteArrayLiteral("!#$&'()*+,/:;=?@[]%"));
    return QUrl(QString::fromLatin1(encoded), QUrl::StrictMode);
}

} // namespace

HeadPortraitView::HeadPortraitView(const QRectF& frame, QWidget* parent)
    : QWidget(parent), m_headPortrait(new ImageView(this)), m_categoryIcon(new ImageView(this))
{
    setObjectName(QStringLiteral("headPortraitView"));
    setGeometry(frame.toRect());
    m_headPortrait->setObjectName(QStringLiteral("headPortrait"));
    m_headPortrait->setUserInteractionEnabled(true);
    m_headPortrait->setContentMode(ImageView::ContentMode::AspectFit);
    m_headPortrait->setGeometry(0, 0, 0, 0);
    m_categoryIcon->setObjectName(QStringLiteral("categoryIcon"));
    m_categoryIcon->setGeometry(0, 0, 18, 18);
    m_categoryIcon->raise();
}

int HeadPortraitView::headSizeForType(int type)
{
    switch (type) {
    case 0: return 40;
    case 1: return 55;
    case 2: return 65;
    case 3: return 75;
    default: return 0;
    }
}

void HeadPortraitView::setHeadPortraitType(int type)
{
    m_type = type;
    const int s = headSizeForType(type);
    resize(s + 9, s + 9);
    m_headPortrait->setGeometry(0, 0, s, s);
    m_headPortrait->setCornerRadius(s * 0.5);
    m_headPortrait->setMasksToBounds(true);
    QRectF icon(0, 0, 18, 18);
    icon.moveCenter(QPointF(s - 0.15 * s, s - 0.15 * s));
    m_categoryIcon->setGeometry(icon.toRect());
}

void HeadPortraitView::setHeadPortrait(ImageView* headPortrait)
{
    if (!headPortrait || headPortrait == m_headPortrait)
        return;
    m_headPortrait->deleteLater();
    m_headPortrait = headPortrait;
    m_headPortrait->setParent(this);
    m_headPortrait->show();
    m_categoryIcon->raise();
}

void HeadPortraitView::setUser(const User& user)
{
    m_user = user;
    const QImage fallback = ImageLibrary::imageNamed(user.gender() != 0 ? QStringLiteral("common_headPortrait_male")
                                                                        : QStringLiteral("common_headPortrait_female"));
    m_headPortrait->setImage(fallback);
    m_headPortrait->setImageWithURL(escapedAddress(user.avatar()), fallback, ImageDownloader::RetryFailed);
    loadCategoryIcon(user.categoryIco());
}

void HeadPortraitView::setHealthExpert(const HealthExpert& healthExpert)
{
    m_healthExpert = healthExpert;
    m_headPortrait->setImageWithURL(escapedAddress(healthExpert.avatar()),
                                    ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_common_headPortrait_default_40.png")),
                                    ImageDownloader::RetryFailed | ImageDownloader::RefreshCached);
    loadCategoryIcon(healthExpert.categoryIco());
}

void HeadPortraitView::setCircle(const Circle& circle)
{
    m_circle = circle;
    m_headPortrait->setImageWithURL(escapedAddress(circle.avatar()),
                                    ImageLibrary::imageNamed(QStringLiteral("common_load_Default.png")),
                                    ImageDownloader::RetryFailed | ImageDownloader::RefreshCached);
    loadCategoryIcon(circle.categoryIco());
}

void HeadPortraitView::loadCategoryIcon(const QString& address)
{
    m_categoryIcon->setImageWithURL(QUrl(address, QUrl::StrictMode));
}
