#pragma once

#include "platform/kit/ImagePickerController.h"
#include "platform/kit/Label.h"
#include "platform/kit/MultiPhotoPickerController.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QTimeZone>
#include <QVariant>

#include <functional>
#include <optional>

class AlertView;
class LinkLabel;
class Button;
class FittingLabel;
class ImageView;
class QLabel;
class QObject;
class QWidget;
class RoundProgressView;
class ViewController;

// The small things every screen needs: widget factories, the one alert, day texts, ages, the
// weight text, the holiday-picture choice, photo picking and the forced sign-out. Other folders
// add their own CommonHelp helpers (body formulas in body/).
namespace CommonHelp {

// Factories: each makes the widget with the frame, sets what its name says, adds it as the
// parent's last child and returns it.
QWidget* createViewWithFrame(const QRectF& frame, const QColor& backgroundColor, QWidget* inView);
Label* createLabelWithFrame(const QRectF& frame, const QString& title, const QColor& titleColor, const QFont& font,
                            QWidget* onView);
// A plain label that can shrink its font to fit its width.
FittingLabel* createFittingLabelWithFrame(const QRectF& frame, const QString& title, const QColor& titleColor,
                                          const QFont& font, QWidget* onView);
LinkLabel* createRichTextLabelWithFrame(const QRectF& frame, const QString& title, const QColor& titleColor,
                                        const QFont& font, QWidget* onView);
ImageView* createImageViewWithFrame(const QRectF& frame, const QString& imageName, QWidget* onView);
// The action runs on a tap while `target` lives.
Button* createButtonWithFrameAndImageName(const QRectF& frame, const QString& imageName,
                                          std::function<void()> action, QObject* target, QWidget* inView);
// An empty image name gives no background picture.
Button* createButtonWithFrameAndTitle(const QRectF& frame, const QString& title, const QString& imageName,
                                      std::function<void()> action, QObject* target, QWidget* inView);
RoundProgressView* createRoundProgressViewWithFrame(const QRectF& frame, QWidget* onView);

// The app's one alert: the "warm_alert" title, the message and an "ok" button. It deletes itself once
// answered.
AlertView* alertWithMessage(const QString& message);

// Whole calendar years between the birthday's year and this year; 0 when the birthday has no
// year (missing, empty or not a date).
int getUserAgeWithBirthday(const QVariant& birthday);
float getUserStandardWeightWithHeight(float height, int sex);

// Spins the view endlessly, a quarter turn every 0.2 s, until its animations are removed.
ImageView* rotate360DegreeWithImageView(ImageView* imageView);

QString getTodayDateStr();
QString stringFromDate(const QDateTime& date);
QString stringFromDateWithSecond(const QDateTime& date);
// Invalid when the text is not a day ("yyyy-MM-dd") or time stamp ("yyyy-MM-dd HH:mm:ss"); a
// day whose midnight the time zone skips gives 01:00 of that day. The zone is the device's.
QDateTime dateFromString(const QString& text, const QTimeZone& zone = QTimeZone::systemTimeZone());
QDateTime dateFromStringWithSecond(const QString& text, const QTimeZone& zone = QTimeZone::systemTimeZone());
// Plain text order: -1, 0 or 1.
int compareString(const QString& first, const QString& second);

// "%.2f" with a trailing zero dropped: 70 gives "70.0", 70.25 "70.25".
QString getStringWeightWithFloatWeight(double weight);
// The entry for the screen (480 high: "960 * 640", else "1136 * 640"), else the first entry's.
QString getHolidayImageUrlWithScreenHeight(double screenHeight, const QVariantList& holidayImages);
// YES when today lies within start and end, both ends included.
bool judgeTodayDateShowHolidayImageWithTodayDate(const QString& today, const QString& startDate,
                                                 const QString& endDate);

// YES when a server's message holds no Latin letter, so it can be shown as sent.
bool isMessageWithoutLatinLetters(const QString& message);

// Ends the signed-in session on this phone, once per session (while "appLoadMore" is YES), and
// says why in `words` (empty: another device took it over); false when no session was on. The
// caller then makes a new sign-in screen the root (SignInScreenRoute::endSession does it all).
bool doSomethingWhenCancle(const QString& words = QString());
// The push alias callback; the result is of no interest.
void tagsAliasCallback(int resultCode, const QSet<QString>& tags, const QString& alias);

// Photo sources: 0 camera, 1 the library (several photos when `selectedPhotos` is given). The
// pictures go to the delegates handed over, never to one guessed from the presenting screen;
// the multi-photo delegate is needed only with `selectedPhotos`.
void takePhotoWithType(int type, ViewController* controller, ImagePickerControllerDelegate* delegate,
                       MultiPhotoPickerDelegate* multiDelegate = nullptr,
                       const std::optional<QList<PhotoAsset>>& selectedPhotos = std::nullopt);
// The camera's screen, presented over the controller; a camera the user withheld is explained,
// and without a camera that takes photos nothing happens.
void takePhotoWithController(ViewController* controller, ImagePickerControllerDelegate* delegate);
void singlePhotoLibraryWith(ViewController* controller, ImagePickerControllerDelegate* delegate);
void multSelectedPhotoLibraryWith(ViewController* controller, MultiPhotoPickerDelegate* delegate,
                                  const QList<PhotoAsset>& selectedPhotos);

bool isCameraAvailable();
bool isRearCameraAvailable();
bool isFrontCameraAvailable();
bool doesCameraSupportTakingPhotos();
bool isPhotoLibraryAvailable();
bool canUserPickVideosFromPhotoLibrary();
bool canUserPickPhotosFromPhotoLibrary();
bool cameraSupportsMedia(const QString& mediaType, ImagePickerController::SourceType sourceType);

} // namespace CommonHelp
