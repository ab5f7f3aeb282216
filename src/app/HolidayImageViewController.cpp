#include "app/HolidayImageViewController.h"

#include "app/RootScreenChoice.h"
#include "api/HolidaySplashDownload.h"
#include "platform/foundation/AppHome.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/StatusBar.h"
#include "platform/kit/Window.h"
#include "ui/CommonHelp.h"

#include <QImage>
#include <QTimer>

HolidayImageViewController::HolidayImageViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("HolidayImageViewController"));
}

void HolidayImageViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    StatusBar::setHidden(true);

    const int height = ScreenProfile::isFourInch() ? 568 : 480;
    m_imageView = CommonHelp::createImageViewWithFrame(QRectF(0, 0, 320, height), QString(), this);
    m_imageView->setObjectName(QStringLiteral("holidayImageView"));
    // A missing or broken file leaves the view empty.
    const QImage picture(AppHome::documentFilePath(HolidaySplashDownload::fileName()));
    if (!picture.isNull())
        m_imageView->setImage(picture);

    m_lastVersionCode = RootScreenChoice::storedVersion();
    m_currentVersionCode = RootScreenChoice::appVersion();
    QTimer::singleShot(showMilliseconds, this, [this] { theTimer(); });
}

void HolidayImageViewController::theTimer()
{
    Window* window = qobject_cast<Window*>(this->window());
    if (!window)
        window = Window::keyWindow();
    ViewController* next = RootScreenChoice::chooseAfterSplash(m_lastVersionCode != m_currentVersionCode);
    if (window)
        window->setRootViewController(next);
    else
        delete next;
}
