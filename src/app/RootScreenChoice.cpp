#include "app/RootScreenChoice.h"

#include "app/HolidayImageViewController.h"
#include "app/PreferencesRecovery.h"
#include "app/SignInScreenFactory.h"
#include "app/WelcomeViewController.h"
#include "people/rules/CommonHelpProfile.h"
#include "platform/foundation/AlertOwed.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/FileReading.h"
#include "platform/foundation/KillPoint.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/UnreadableFile.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/StatusBar.h"
#include "platform/kit/Window.h"
#include "platform/sdk/LocalNotificationCenter.h"
#include "store/DBData.h"
#include "store/DBUser.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarDBManager.h"
#include "store/QuenvarUserDefault.h"
#include "ui/CommonHelp.h"
#include "ui/Destinations.h"
#include "ui/Localizable.h"
#include "ui/QuenvarBaseUINavigationController.h"
#include "ui/QuenvarBaseViewController.h"

#include <QApplication>
#include <QTimer>

#include <functional>
#include <optional>
#include <utility>

namespace {
constexpr int kCircleManager = 2;

// Set when this start found a stored account whose owner the database no longer holds, or whose
// preferences were damaged.
bool& accountDamagedAtStart()
{
    static bool damaged = false;
    return damaged;
}

// Set when this start found the database without the account's owner: what else it lost is not
// known, so the alert says only what it still holds.
bool& ownerLostAtStart()
{
    static bool lost = false;
    return lost;
}

// An account is on the phone, but the preferences hold no version record: a first start has no
// account, and every start after it keeps the record, so the preferences were damaged (garbage,
// cut short, emptied, of another kind) and the account's stored session went with them.
bool preferencesLostUnderAnAccount()
{
    const QVariant version = UserDefaults::standard().objectForKey(RootScreenChoice::versionKey());
    const bool versionKept = version.typeId() == QMetaType::QString && !version.toString().isEmpty();
    return !versionKept && !QuenvarUserDefault::GetCurrentUser().isEmpty() && !QuenvarUserDefault::NeedToLoad();
}

void showWarmAlert(const QString& message, std::function<void()> seen = {})
{
    QTimer::singleShot(0, qApp, [message, seen] {
        (new AlertView(Localizable::text(QStringLiteral("warm_alert")), message, Localizable::text(QStringLiteral("ok")), {},
                       [seen](int) {
                           if (seen)
                               seen();
                       }))
            ->show();
    });
}

// What the alert over the sign-in screen says of a store set aside as damaged: exactly how many
// weighings never uploaded the new store holds, and nothing of keeping where it holds none.
QString storeDamagedMessage(std::optional<int> kept)
{
    if (kept.value_or(0) > 0)
        return Localizable::text(QStringLiteral("storeDamagedWeighingsKept")).arg(*kept);
    return Localizable::text(QStringLiteral("storeDamaged"));
}

// The stored account could not be read: its file, the preferences or the database was damaged
// (and set aside) since the last look, or the database lost the account's owner at this start.
// Told over the sign-in screen that follows, once for each such find.
void tellOfDamagedAccount()
{
    static qsizetype looked = 0;
    bool damaged = std::exchange(accountDamagedAtStart(), false);
    const bool ownerLost = std::exchange(ownerLostAtStart(), false);
    const QStringList moved = UnreadableFile::movedByThisProcess();
    const QString account = AppHome::documentFilePath(QStringLiteral("currentUser"));
    for (qsizetype i = looked; i < moved.size(); ++i)
        damaged = damaged || moved.at(i) == account;
    looked = moved.size();
    // The store's own take-over, done at this start or owed since a kill interrupted it.
    QuenvarDBManager* store = QuenvarDBManager::defaultDBManager();
    if (const std::optional<int> kept = store->takeOverToTell()) {
        // Owed until the user has answered it: a kill before then tells it at the next start.
        showWarmAlert(storeDamagedMessage(kept), [name = store->name()] { QuenvarDBManager::takeOverTold(name); });
        return;
    }
    if (ownerLost)
        showWarmAlert(storeDamagedMessage(DBData().countNotUploaded()));
    else if (damaged)
        showWarmAlert(Localizable::text(QStringLiteral("accountFilesDamaged")));
}

// The store could not be read at this start: the account stays signed in, as its files are, and
// the user learns why his data does not show.
void tellOfUnreadableStore()
{
    showWarmAlert(Localizable::text(QStringLiteral("storeUnreadable")));
}

// The account owner as the store holds him, read again when a read fails; nothing when every
// read failed.
std::optional<QVariantMap> readOwner()
{
    constexpr int kAttempts = 3;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (std::optional<QVariantMap> owner = DBUser().readWithUid(QStringLiteral("1")))
            return owner;
    }
    return std::nullopt;
}

// The account's files are there but the disk fails to read them now: whatever the start would
// choose from what it did read (the sign-in screen above all, which wipes the home) would be
// chosen from nothing.
bool accountFilesUnreadableNow()
{
    if (UserDefaults::standard().unreadableNow())
        return true;
    if (!QuenvarUserDefault::GetCurrentUser().isEmpty())
        return false;
    return FileReading::read(AppHome::documentFilePath(QStringLiteral("currentUser"))).outcome
           == FileReading::Outcome::UnreadableNow;
}

// Where the account's damaged file was taken back from the store and the alert not yet answered.
AlertOwed accountTakenBackAlert()
{
    return AlertOwed(AppHome::documentFilePath(QStringLiteral("currentUser.taken-back")));
}

void tellOfAccountTakenBack()
{
    const AlertOwed owed = accountTakenBackAlert();
    if (!owed.owed())
        return;
    // Owed until the user has answered it: a kill before then tells it at the next start.
    showWarmAlert(Localizable::text(QStringLiteral("accountFileTakenBack")), [owed] { owed.told(); });
}

// The account's file was damaged and set aside at this start (or at one killed before it wrote the
// file again), but its session still stands: in the store's owner, which every sign-in writes with
// the file, and in the preferences (or lost with them). The file is written again from the store
// and the account stays signed in.
void takeDamagedAccountBack()
{
    const QString account = AppHome::documentFilePath(QStringLiteral("currentUser"));
    if (!QuenvarUserDefault::GetCurrentUser().isEmpty())
        return;
    if (!UnreadableFile::movedByThisProcess().contains(account) && !accountTakenBackAlert().owed())
        return;
    const std::optional<QVariantMap> owner = readOwner();
    if (!owner || owner->isEmpty())
        return;
    const QString session = CommonHelp::textOf(owner->value(QStringLiteral("terminal_user_session_key")));
    const QString kept = UserDefaults::standard().stringForKey(QStringLiteral("DefaultSession"));
    if (session.isEmpty() || (!kept.isEmpty() && kept != session))
        return;
    if (!accountTakenBackAlert().note(QStringLiteral("taken back")))
        return;
    KillPoint::reach("account-take-back-noted");
    QVariantMap asStored = *owner;
    if (asStored.contains(QStringLiteral("password")))
        asStored.insert(QStringLiteral("password"), QStringLiteral(""));
    QuenvarUserDefault::SaveCurrentUser(asStored);
    KillPoint::reach("account-taken-back");
}

// Until they read again: the user is told that nothing is lost, and each try reads them anew.
void askToReadAgain(ViewController* waiting)
{
    QTimer::singleShot(0, waiting, [waiting] {
        auto* alert = new AlertView(Localizable::text(QStringLiteral("warm_alert")),
                                    Localizable::text(QStringLiteral("accountFilesUnreadableNow")),
                                    Localizable::text(QStringLiteral("retry")), {}, [waiting](int) {
                                        UserDefaults::standard().synchronize();
                                        if (accountFilesUnreadableNow()) {
                                            askToReadAgain(waiting);
                                            return;
                                        }
                                        PreferencesRecovery::recoverAtStart();
                                        if (Window* window = Window::keyWindow())
                                            window->setRootViewController(RootScreenChoice::chooseAtStart());
                                    });
        alert->closeWith(waiting);
        alert->show();
    });
}

ViewController* waitForUnreadableFiles()
{
    StatusBar::setHidden(false);
    auto* waiting = new QuenvarBaseViewController;
    waiting->setObjectName(QStringLiteral("accountFilesUnreadable"));
    askToReadAgain(waiting);
    return waiting;
}

NavigationController* stackAround(ViewController* root, bool plain)
{
    if (plain)
        return new NavigationController(root);
    return new QuenvarBaseUINavigationController(root);
}
} // namespace

QString RootScreenChoice::versionKey()
{
    return QStringLiteral("CFBundleShortVersionString");
}

QString RootScreenChoice::storedVersion()
{
    return UserDefaults::standard().stringForKey(versionKey());
}

QString RootScreenChoice::appVersion()
{
    return QuenvarDB::runningAppVersion();
}

bool RootScreenChoice::isNewAppVersion()
{
    const QVariant stored = UserDefaults::standard().objectForKey(versionKey());
    return !stored.isValid() || stored.toString() != appVersion();
}

void RootScreenChoice::recordWelcomeForThisVersion()
{
    UserDefaults& defaults = UserDefaults::standard();
    defaults.setBool(true, QStringLiteral("DoReceivePush"));
    defaults.synchronize();
    defaults.setObject(appVersion(), versionKey());
    defaults.synchronize();
}

QString RootScreenChoice::dueHolidaySplashUrl()
{
    const QVariantMap record = QuenvarUserDefault::getHolidayImageAndShowTime();
    if (record.isEmpty())
        return QString();
    const QString fileUrl = record.value(QStringLiteral("file_url")).toString();
    if (fileUrl.isEmpty())
        return QString();
    const bool inWindow = CommonHelp::judgeTodayDateShowHolidayImageWithTodayDate(
        CommonHelp::getTodayDateStr(), record.value(QStringLiteral("start_date")).toString(),
        record.value(QStringLiteral("end_date")).toString());
    return inWindow ? fileUrl : QString();
}

bool RootScreenChoice::isSignedIn()
{
    return !QuenvarUserDefault::GetCurrentUser().isEmpty() && !QuenvarUserDefault::NeedToLoad();
}

bool RootScreenChoice::isCircleManager(const QVariantMap& user)
{
    return NumberText::intValue(user.value(QStringLiteral("role_type"))) == kCircleManager;
}

bool RootScreenChoice::restoreAccountOwner()
{
    const std::optional<QVariantMap> read = readOwner();
    if (!read)
        return false;
    const QVariantMap& owner = *read;
    // Most launches find the owner already current: rewriting the same file would cost a write
    // before the first window. The stored copy holds an emptied password.
    QVariantMap asStored = owner;
    if (asStored.contains(QStringLiteral("password")))
        asStored.insert(QStringLiteral("password"), QStringLiteral(""));
    if (owner.isEmpty() || QuenvarUserDefault::GetCurrentUser() != asStored) {
        // Kept on the disk by the flush thread: the first window does not wait for it.
        const AtomicFile::KeptOffThisThread keptOffThisThread;
        QuenvarUserDefault::SaveCurrentUser(owner);
    }
    return true;
}

ViewController* RootScreenChoice::signInRoot(bool plainNavigation)
{
    LocalNotificationCenter::cancelAllLocalNotifications();
    tellOfDamagedAccount();
    return stackAround(SignInScreenFactory::make(), plainNavigation);
}

ViewController* RootScreenChoice::signedInRoot(bool plainNavigation)
{
    if (isCircleManager(QuenvarUserDefault::GetCurrentUser()))
        return stackAround(Destinations::circleManagerHome.make(), plainNavigation);
    return Destinations::mainScreen.make();
}

ViewController* RootScreenChoice::welcomeOrDamagedSignIn(bool plainNavigation)
{
    // Not a new version but damaged preferences: the sign-in screen says why, as for a damaged
    // account file, instead of welcome pages that end on it without a word.
    const bool damaged = preferencesLostUnderAnAccount();
    recordWelcomeForThisVersion();
    if (!damaged)
        return new WelcomeViewController;
    StatusBar::setHidden(false);
    accountDamagedAtStart() = true;
    return signInRoot(plainNavigation);
}

ViewController* RootScreenChoice::chooseAtStart()
{
    if (accountFilesUnreadableNow())
        return waitForUnreadableFiles();
    takeDamagedAccountBack();
    // A holiday splash first: told once the start chooses its screen after it.
    const QString splashUrl = dueHolidaySplashUrl();
    if (!splashUrl.isEmpty()) {
        auto* splash = new HolidayImageViewController;
        splash->setUrlStr(splashUrl);
        return splash;
    }
    tellOfAccountTakenBack();
    if (isNewAppVersion())
        return welcomeOrDamagedSignIn(false);

    StatusBar::setHidden(false);
    const QVariantMap current = QuenvarUserDefault::GetCurrentUser();
    if (current.isEmpty())
        return signInRoot();
    if (!isCircleManager(current)) {
        // A store that cannot be read says nothing of the account: it stays as stored.
        if (QuenvarDBManager::defaultDBManager()->unreadable() || !restoreAccountOwner())
            tellOfUnreadableStore();
        else
            ownerLostAtStart() = QuenvarUserDefault::GetCurrentUser().isEmpty();
    }
    QuenvarDBManager* store = QuenvarDBManager::defaultDBManager();
    if (const std::optional<int> takenBack = store->earlierLogAlertToTell()) {
        // Owed by an earlier version until the user has answered it.
        showWarmAlert(*takenBack > 0
                          ? Localizable::text(QStringLiteral("storeLastCommitsUnreadWeighingsTakenBack")).arg(*takenBack)
                          : Localizable::text(QStringLiteral("storeLastCommitsUnread")),
                      [name = store->name()] { QuenvarDBManager::earlierLogAlertTold(name); });
    }
    if (QuenvarUserDefault::NeedToLoad())
        return signInRoot();
    return signedInRoot();
}

ViewController* RootScreenChoice::chooseAfterSplash(bool newAppVersion)
{
    if (accountFilesUnreadableNow())
        return waitForUnreadableFiles();
    takeDamagedAccountBack();
    tellOfAccountTakenBack();
    if (newAppVersion)
        return welcomeOrDamagedSignIn(true);
    StatusBar::setHidden(false);
    if (!isSignedIn())
        return signInRoot(true);
    return signedInRoot(true);
}
