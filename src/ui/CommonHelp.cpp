#include "ui/CommonHelp.h"

#include "body/ProfileAge.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/WeightText.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/FittingLabel.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/LinkLabel.h"
#include "platform/kit/RoundProgressView.h"
#include "platform/kit/ViewController.h"
#include "platform/sdk/ChatClient.h"
#include "platform/sdk/LocalNotificationCenter.h"
#include "platform/sdk/PushClient.h"
#include "ui/ImageLibrary.h"
#include "ui/Localizable.h"
#include "ui/SignOutHooks.h"
#include "ui/ThemeColor.h"

#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimeLine>
#include <QRegularExpression>
#include <QVariantAnimation>

#include <cmath>
#include <type_traits>
#include <optional>

namespace CommonHelp {

namespace {

const char* const kDayFormat = "yyyy-MM-dd";
const char* const kSecondFormat = "yyyy-MM-dd HH:mm:ss";

QString sessionKickedText()
{
    return QStringLiteral("您的账号已在另外一台设备上登录，请重新登录！");
}

void place(QWidget* widget, const QRectF& frame, QWidget* parent)
{
    widget->setGeometry(frame.toRect());
    if (parent) {
        widget->setParent(parent);
        widget->raise();
        widget->show();
    }
}

void setTextColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

// A plain label shows its title as typed; a link label has no other kind of text.
template <typename Label>
Label* setUpLabel(Label* label, const QRectF& frame, const QString& title, const QColor& titleColor,
                  const QFont& font, QWidget* onView)
{
    if constexpr (std::is_base_of_v<QLabel, Label>)
        label->setTextFormat(Qt::PlainText);
    label->setText(title);
    setTextColor(label, titleColor);
    label->setFont(font);
    label->setAutoFillBackground(false);
    place(label, frame, onView);
    return label;
}

struct DayAndTime {
    QDate day;
    QTime time;
};

// The fields of a "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss" text, read without any time zone.
std::optional<DayAndTime> readFields(const QString& text, bool withSeconds)
{
    const QDate day = QDate::fromString(text.left(10), QString::fromLatin1(kDayFormat));
    if (!day.isValid())
        return std::nullopt;
    if (!withSeconds)
        return text.size() == 10 ? std::optional<DayAndTime>({day, QTime(0, 0)}) : std::nullopt;
    if (text.size() != 19 || text.at(10) != QLatin1Char(' '))
        return std::nullopt;
    const QTime time = QTime::fromString(text.mid(11), QStringLiteral("HH:mm:ss"));
    return time.isValid() ? std::optional<DayAndTime>({day, time}) : std::nullopt;
}

// A time the zone skips counts as no match.
QDateTime inZone(const DayAndTime& fields, const QTimeZone& zone)
{
    const QDateTime moment(fields.day, fields.time, zone);
    if (!moment.isValid() || moment.date() != fields.day || moment.time() != fields.time)
        return QDateTime();
    return moment;
}

QDateTime parseWithEarlyMorningFallback(const QString& text, bool withSeconds, const QTimeZone& zone)
{
    QDateTime result;
    if (const auto fields = readFields(text, withSeconds))
        result = inZone(*fields, zone);
    if (!result.isValid()) {
        // A day whose midnight the zone skips: 02:00 less an hour.
        if (const auto fields = readFields(text + QStringLiteral(" 02:00:00"), true)) {
            const QDateTime early = inZone(*fields, zone);
            if (early.isValid())
                result = early.addSecs(-3600);
        }
    }
    if (result.isValid() && zone == QTimeZone::systemTimeZone())
        return result.toLocalTime();
    return result;
}

void connectTap(Button* button, std::function<void()> action, QObject* target)
{
    if (!action)
        return;
    QObject* context = target ? target : button;
    QObject::connect(button, &QAbstractButton::clicked, context, [action] { action(); });
}

} // namespace

QWidget* createViewWithFrame(const QRectF& frame, const QColor& backgroundColor, QWidget* inView)
{
    auto* view = new QWidget;
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, backgroundColor);
    view->setPalette(palette);
    // Its own role: a view without one fills with its parent's, a button's face on a button.
    view->setBackgroundRole(QPalette::Window);
    view->setAutoFillBackground(true);
    place(view, frame, inView);
    return view;
}

Label* createLabelWithFrame(const QRectF& frame, const QString& title, const QColor& titleColor, const QFont& font,
                            QWidget* onView)
{
    return setUpLabel(new Label, frame, title, titleColor, font, onView);
}

FittingLabel* createFittingLabelWithFrame(const QRectF& frame, const QString& title, const QColor& titleColor,
                                          const QFont& font, QWidget* onView)
{
    return setUpLabel(new FittingLabel, frame, title, titleColor, font, onView);
}

LinkLabel* createRichTextLabelWithFrame(const QRectF& frame, const QString& title, const QColor& titleColor,
                                        const QFont& font, QWidget* onView)
{
    return setUpLabel(new LinkLabel, frame, title, titleColor, font, onView);
}

ImageView* createImageViewWithFrame(const QRectF& frame, const QString& imageName, QWidget* onView)
{
    auto* imageView = new ImageView;
    // Made at the view's first paint: a picture of a view that stays hidden is never decoded.
    if (!imageName.isEmpty())
        imageView->setDeferredImage([imageName] { return ImageLibrary::imageNamed(imageName); });
    place(imageView, frame, onView);
    return imageView;
}

Button* createButtonWithFrameAndImageName(const QRectF& frame, const QString& imageName,
                                          std::function<void()> action, QObject* target, QWidget* inView)
{
    auto* button = new Button;
    button->setDeferredImage([imageName] { return ImageLibrary::imageNamed(imageName); });
    connectTap(button, std::move(action), target);
    place(button, frame, inView);
    return button;
}

Button* createButtonWithFrameAndTitle(const QRectF& frame, const QString& title, const QString& imageName,
                                      std::function<void()> action, QObject* target, QWidget* inView)
{
    auto* button = new Button;
    button->setTitle(title);
    if (!imageName.isEmpty())
        button->setDeferredBackgroundImage([imageName] { return ImageLibrary::imageNamed(imageName); });
    connectTap(button, std::move(action), target);
    place(button, frame, inView);
    return button;
}

RoundProgressView* createRoundProgressViewWithFrame(const QRectF& frame, QWidget* onView)
{
    auto* progress = new RoundProgressView;
    progress->setTintColor(ThemeColor::gloablTextColor());
    progress->setBorderWidth(0);
    progress->setLineWidth(3.0);
    place(progress, frame, onView);
    return progress;
}

AlertView* alertWithMessage(const QString& message)
{
    auto* alert = new AlertView(Localizable::text(QStringLiteral("warm_alert"), QString()), message,
                                Localizable::text(QStringLiteral("ok"), QString()), {});
    alert->show();
    return alert;
}

int getUserAgeWithBirthday(const QVariant& birthday)
{
    return ProfileAge::fromBirthday(birthday, Clock::today()).value_or(0);
}

float getUserStandardWeightWithHeight(float height, int sex)
{
    if (sex == 1)
        return float((double(height) - 80) * 0.7);
    return float((double(height) * 1.37 - 110) * 0.45);
}

ImageView* rotate360DegreeWithImageView(ImageView* imageView)
{
    if (!imageView)
        return imageView;
    // 10,000 quarter turns of 0.2 s, as 2,500 whole turns of 0.8 s, a new angle at every frame
    // of the screen, up to 60 a second.
    const QScreen* screen = imageView->screen();
    const qreal rate = qMin<qreal>(60, screen && screen->refreshRate() > 0 ? screen->refreshRate() : 60);
    auto* spin = new QTimeLine(800);
    spin->setLoopCount(2500);
    spin->setEasingCurve(QEasingCurve::Linear);
    spin->setUpdateInterval(qRound(1000 / rate));
    QPointer<ImageView> view(imageView);
    QObject::connect(spin, &QTimeLine::valueChanged, imageView, [view](qreal turned) {
        if (view)
            view->setRotation(turned * 360.0);
    });
    imageView->addAnimation(spin);
    return imageView;
}

QString getTodayDateStr()
{
    return Clock::now().toLocalTime().toString(QString::fromLatin1(kDayFormat));
}

QString stringFromDate(const QDateTime& date)
{
    return date.toLocalTime().toString(QString::fromLatin1(kDayFormat));
}

QString stringFromDateWithSecond(const QDateTime& date)
{
    return date.toLocalTime().toString(QString::fromLatin1(kSecondFormat));
}

QDateTime dateFromString(const QString& text, const QTimeZone& zone)
{
    return parseWithEarlyMorningFallback(text, false, zone);
}

QDateTime dateFromStringWithSecond(const QString& text, const QTimeZone& zone)
{
    return parseWithEarlyMorningFallback(text, true, zone);
}

int compareString(const QString& first, const QString& second)
{
    const int order = QString::compare(first, second, Qt::CaseSensitive);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

QString getStringWeightWithFloatWeight(double weight)
{
    return WeightText::twoDecimalsTrimmed(weight);
}

QString getHolidayImageUrlWithScreenHeight(double screenHeight, const QVariantList& holidayImages)
{
    const QString wanted = screenHeight == 480.0 ? QStringLiteral("960 * 640") : QStringLiteral("1136 * 640");
    for (const QVariant& entry : holidayImages) {
        const QVariantMap image = entry.toMap();
        if (image.value(QStringLiteral("size")).toString() == wanted)
            return image.value(QStringLiteral("file_url")).toString();
    }
    if (holidayImages.isEmpty())
        return QString();
    return holidayImages.first().toMap().value(QStringLiteral("file_url")).toString();
}

bool judgeTodayDateShowHolidayImageWithTodayDate(const QString& today, const QString& startDate,
                                                 const QString& endDate)
{
    if (compareString(today, endDate) < 0 && compareString(today, startDate) > 0)
        return true;
    return today == startDate || today == endDate;
}

bool isMessageWithoutLatinLetters(const QString& message)
{
    static const QRegularExpression pattern(QStringLiteral("^[^a-zA-Z]+$"));
    return pattern.match(message).hasMatch();
}

bool doSomethingWhenCancle(const QString& words)
{
    UserDefaults& defaults = UserDefaults::standard();
    if (!defaults.boolForKey(QStringLiteral("appLoadMore")))
        return false;
    defaults.setBool(false, QStringLiteral("appLoadMore"));
    defaults.synchronize();

    PushClient::setAlias(QString(), tagsAliasCallback);
    // The account's chat goes with it: nothing the next account writes is sent as this one.
    ChatClient::sharedClient()->asyncLogoff();
    // Words with a Latin letter in them are no server's message: the take-over's words stand in.
    alertWithMessage(isMessageWithoutLatinLetters(words) ? words : sessionKickedText());

    // The wipe keeps "DefaultSession" otherwise: it must be gone first.
    defaults.removeObjectForKey(QStringLiteral("DefaultSession"));
    defaults.synchronize();
    SignOutHooks::wipeSignedInState();
    SignOutHooks::clearCurrentUser();
    SignOutHooks::releaseScaleLink();
    LocalNotificationCenter::cancelAllLocalNotifications();
    return true;
}

void tagsAliasCallback(int, const QSet<QString>&, const QString&) {}

void takePhotoWithType(int type, ViewController* controller, ImagePickerControllerDelegate* delegate,
                       MultiPhotoPickerDelegate* multiDelegate, const std::optional<QList<PhotoAsset>>& selectedPhotos)
{
    if (type == 0)
        takePhotoWithController(controller, delegate);
    else if (type == 1 && selectedPhotos)
        multSelectedPhotoLibraryWith(controller, multiDelegate, *selectedPhotos);
    else if (type == 1)
        singlePhotoLibraryWith(controller, delegate);
}

void takePhotoWithController(ViewController* controller, ImagePickerControllerDelegate* delegate)
{
    if (!controller || !delegate)
        return;
    if (ImagePickerController::cameraAuthorizationStatus() == ImagePickerController::CameraAuthorization::Denied) {
        alertWithMessage(QStringLiteral("相机权限已被关闭\n请您到系统设置Telvoria中打开相机权限！"));
        return;
    }
    // Without a camera that takes photos nothing happens, as on a phone without one.
    if (!(isCameraAvailable() && isRearCameraAvailable() && doesCameraSupportTakingPhotos()))
        return;
    auto* picker = new ImagePickerController;
    picker->setSourceType(ImagePickerController::SourceType::Camera);
    picker->setMediaTypes({ImagePickerController::mediaTypeImage()});
    picker->setDelegate(delegate);
    picker->setModalPresentationStyle(ImagePickerController::ModalPresentationStyle::OverCurrentContext);
    controller->presentViewController(picker, true);
}

void singlePhotoLibraryWith(ViewController* controller, ImagePickerControllerDelegate* delegate)
{
    if (!controller || !delegate || !isPhotoLibraryAvailable())
        return;
    auto* picker = new ImagePickerController;
    picker->setSourceType(ImagePickerController::SourceType::PhotoLibrary);
    picker->setMediaTypes({ImagePickerController::mediaTypeImage()});
    picker->setDelegate(delegate);
    controller->presentViewController(picker, true);
}

void multSelectedPhotoLibraryWith(ViewController* controller, MultiPhotoPickerDelegate* delegate,
                                  const QList<PhotoAsset>& selectedPhotos)
{
    if (!controller || !delegate || !isPhotoLibraryAvailable())
        return;
    MultiPhotoPickerController* picker = MultiPhotoPickerController::sharedInstance();
    picker->setDelegate(delegate);
    picker->setMaximumNumberOfSelection(9);
    picker->setShowsToolbarItems(false);
    picker->setSelectedAssets(selectedPhotos);
    picker->showFirstAlbum();
    controller->presentViewController(picker, true);
}

bool isCameraAvailable()
{
    return ImagePickerController::isSourceTypeAvailable(ImagePickerController::SourceType::Camera);
}

bool isRearCameraAvailable()
{
    return ImagePickerController::isCameraDeviceAvailable(ImagePickerController::CameraDevice::Rear);
}

bool isFrontCameraAvailable()
{
    return ImagePickerController::isCameraDeviceAvailable(ImagePickerController::CameraDevice::Front);
}

bool doesCameraSupportTakingPhotos()
{
    return cameraSupportsMedia(ImagePickerController::mediaTypeImage(), ImagePickerController::SourceType::Camera);
}

bool isPhotoLibraryAvailable()
{
    return ImagePickerController::isSourceTypeAvailable(ImagePickerController::SourceType::PhotoLibrary);
}

bool canUserPickVideosFromPhotoLibrary()
{
    return cameraSupportsMedia(ImagePickerController::mediaTypeMovie(),
                               ImagePickerController::SourceType::PhotoLibrary);
}

bool canUserPickPhotosFromPhotoLibrary()
{
    return cameraSupportsMedia(ImagePickerController::mediaTypeImage(),
                               ImagePickerController::SourceType::PhotoLibrary);
}

bool cameraSupportsMedia(const QString& mediaType, ImagePickerController::SourceType sourceType)
{
    if (mediaType.isEmpty())
        return false;
    return ImagePickerController::availableMediaTypesForSourceType(sourceType).contains(mediaType);
}

} // namespace CommonHelp
