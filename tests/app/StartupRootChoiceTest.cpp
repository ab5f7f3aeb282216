#include "account/ChoiceViewController.h"
#include "app/HolidayImageViewController.h"
#include "app/VermlockViewController.h"
#include "app/WelcomeViewController.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/DiskFlush.h"
#include "platform/foundation/PreferencesText.h"
#include "platform/sdk/LocalNotificationCenter.h"
#include "store/DBData.h"
#include "store/PasscodeRecord.h"
#include "store/QuenvarDBManager.h"
#include "store/StoreDurability.h"
#include "ui/Localizable.h"

#include "StartupFixture.h"

#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>

namespace {

// One start: the stored state before it, the root it must pick, and what it must leave stored.
struct RootCase {
    const char* name;
    std::function<void()> arrange;
    const char* expectedRoot;
    std::function<void()> verify;
};

void storeThisVersion() { StartupTest::setDefault("CFBundleShortVersionString", "3.1.1"); }

void cacheHolidayFrom(const char* start, const char* end)
{
    QuenvarUserDefault::saveHolidayImageAndShowTime(
        QVariantMap{{"start_date", start}, {"end_date", end}, {"file_url", "http://pictures/holiday.png"}});
}

// A household member was chosen in the last run.
void familyMemberIsCurrent(int roleType)
{
    StartupTest::saveOwner(roleType);
    QuenvarUserDefault::SaveCurrentUser(QVariantMap{{"id", "2"},          {"usertype", "1"},       {"serverID", "2048"},
                                                    {"nick_name", "bob"}, {"birthday", "2010-01-01"},
                                                    {"role_type", QString::number(roleType)}});
}

void scheduleReminder()
{
    LocalNotification reminder;
    reminder.fireDate = QDateTime(QDate(2024, 2, 11), QTime(8, 0));
    reminder.alertBody = "称重时间到了";
    LocalNotificationCenter::scheduleLocalNotification(reminder);
}

const RootCase kRootCases[] = {
    {"PasscodeStored",
     [] {
         storeThisVersion();
         familyMemberIsCurrent(0);
         QuenvarUserDefault::SaveServerInfo(QVariantMap{{"password", "1234"}});
     },
     "VermlockViewController",
     [] {
         // Nothing of the normal start ran: the member chosen last stays current.
         EXPECT_EQ(QuenvarUserDefault::GetCurrentUser().value("id"), "2");
     }},
    {"HolidayWindowContainingTodayWinsOverWelcomePages",
     [] {
         StartupTest::setDefault("CFBundleShortVersionString", "3.0.0");
         StartupTest::setDefault("DoReceivePush", false);
         cacheHolidayFrom("2024-02-09", "2024-02-10");
     },
     "HolidayImageViewController",
     [] {
         auto* splash = qobject_cast<HolidayImageViewController*>(StartupTest::root());
         ASSERT_TRUE(splash);
         EXPECT_EQ(splash->urlStr(), "http://pictures/holiday.png");
         EXPECT_EQ(StartupTest::defaults().stringForKey("CFBundleShortVersionString"), "3.0.0");
         EXPECT_FALSE(StartupTest::defaults().boolForKey("DoReceivePush"));
     }},
    {"HolidayWindowOverIsIgnoredAndKept",
     [] {
         storeThisVersion();
         cacheHolidayFrom("2024-01-01", "2024-02-09");
     },
     "stack(signInScreen)",
     [] { EXPECT_EQ(QuenvarUserDefault::getHolidayImageAndShowTime().value("end_date"), "2024-02-09"); }},
    {"NewVersionShowsWelcomePages",
     [] {
         StartupTest::setDefault("CFBundleShortVersionString", "3.0.9");
         StartupTest::setDefault("DoReceivePush", false);
         familyMemberIsCurrent(0);
     },
     "WelcomeViewController",
     [] {
         EXPECT_EQ(StartupTest::defaults().stringForKey("CFBundleShortVersionString"), "3.1.1");
         EXPECT_TRUE(StartupTest::defaults().boolForKey("DoReceivePush"));
     }},
    {"FirstStartShowsWelcomePages",
     [] {},
     "WelcomeViewController",
     [] {
         EXPECT_EQ(StartupTest::defaults().stringForKey("CFBundleShortVersionString"), "3.1.1");
         EXPECT_TRUE(StartupTest::defaults().boolForKey("DoReceivePush"));
     }},
    {"SignedInRestoresOwnerInFiveTabContainer",
     [] {
         storeThisVersion();
         familyMemberIsCurrent(0);
     },
     "mainScreen",
     [] {
         const QVariantMap current = QuenvarUserDefault::GetCurrentUser();
         EXPECT_EQ(current.value("id"), "1");
         EXPECT_EQ(current.value("serverID"), "1024");
     }},
    {"SignedInCircleManagerKeepsRecordOnCircleHome",
     [] {
         storeThisVersion();
         familyMemberIsCurrent(2);
     },
     "stack(circleManagerHome)",
     [] { EXPECT_EQ(QuenvarUserDefault::GetCurrentUser().value("id"), "2"); }},
    {"NotSignedInCancelsRemindersOnSignInScreen",
     [] {
         storeThisVersion();
         scheduleReminder();
     },
     "stack(signInScreen)",
     [] { EXPECT_TRUE(LocalNotificationCenter::scheduledLocalNotifications().isEmpty()); }},
    {"OwnerRowMissingCountsAsSignedOut",
     [] {
         storeThisVersion();
         scheduleReminder();
         QuenvarUserDefault::SaveCurrentUser(QVariantMap{{"id", "2"}, {"usertype", "1"}, {"role_type", "0"}});
     },
     "stack(signInScreen)",
     [] { EXPECT_TRUE(LocalNotificationCenter::scheduledLocalNotifications().isEmpty()); }},
};

class StartupRootChoiceTest : public StartupTest, public ::testing::WithParamInterface<RootCase>
{
};

TEST_P(StartupRootChoiceTest, PicksTheFirstScreen)
{
    const RootCase& c = GetParam();
    c.arrange();

    launch();

    EXPECT_EQ(rootDescription(), QLatin1String(c.expectedRoot));
    c.verify();
}

INSTANTIATE_TEST_SUITE_P(Table, StartupRootChoiceTest, ::testing::ValuesIn(kRootCases),
                         [](const ::testing::TestParamInfo<RootCase>& info) { return std::string(info.param.name); });

TEST_F(StartupTest, CorrectPasscodeContinuesWithTheNormalStart)
{
    setDefault("CFBundleShortVersionString", "3.1.1");
    signInAsOwner();
    QuenvarUserDefault::SaveServerInfo(QVariantMap{{"password", "1234"}});
    launch();
    ASSERT_EQ(rootDescription(), "VermlockViewController");

    PasscodeGate::shared()->VermlockViewControllerDidEnterPasscode(qobject_cast<VermlockViewController*>(root()));
    TestUi::settle();

    EXPECT_EQ(rootDescription(), "mainScreen");
}

TEST_F(StartupTest, SignedInStartShowsTheStatusBarAgain)
{
    setDefault("CFBundleShortVersionString", "3.1.1");
    signInAsOwner();
    StatusBar::setHidden(true);

    launch();

    EXPECT_FALSE(StatusBar::isHidden());
}

} // namespace

namespace {

// As the program starts it: the real sign-in screen on a start after the welcome pages.
TEST_F(StartupTest, SecondStartOpensTheSignInScreen)
{
    SignInScreenFactory::setFactory([] { return new ChoiceViewController; });
    launch();
    ASSERT_EQ(rootDescription(), "WelcomeViewController");
    TestUi::saveScreenshot(app()->window(), "startup_first_start");

    launch();

    auto* stack = qobject_cast<NavigationController*>(root());
    ASSERT_TRUE(stack);
    EXPECT_TRUE(qobject_cast<ChoiceViewController*>(stack->rootViewController()));
    TestUi::saveScreenshot(app()->window(), "startup_second_start");
}

// The owner's weighing the server has not taken yet.
void saveUnsentMeasurement()
{
    DBData().saveUserData({{"userid", "1"}, {"user_serverID", "1024"}, {"date", "2024-02-09 07:30:00"},
                           {"weight", "61.5"}, {"serverID", "0"}},
                          "1");
}

// The start ended on the real sign-in screen, whose alert says the account's files were damaged
// (pictured when named); the alert is answered.
void expectSignInSayingTheAccountWasDamaged(const QString& picture = QString(),
                                            const QString& message = Localizable::text("accountFilesDamaged"))
{
    auto* stack = qobject_cast<NavigationController*>(StartupTest::root());
    ASSERT_TRUE(stack) << StartupTest::rootDescription().toStdString();
    EXPECT_TRUE(qobject_cast<ChoiceViewController*>(stack->rootViewController()));
    ASSERT_TRUE(QTest::qWaitFor([] { return AlertView::topAlert() != nullptr; }));
    EXPECT_EQ(AlertView::topAlert()->title(), Localizable::text("warm_alert"));
    EXPECT_EQ(AlertView::topAlert()->message(), message);
    EXPECT_EQ(AlertView::topAlert()->buttonTitles(), QStringList{Localizable::text("ok")});
    if (!picture.isEmpty())
        TestUi::saveScreenshot(StartupTest::app()->window(), picture);
    AlertView::topAlert()->pressButton(0);
    TestUi::settle();
    EXPECT_EQ(AlertView::topAlert(), nullptr);
}

// The measurement rows as "date weight serverID".
QStringList measurementRows()
{
    QStringList rows;
    SqliteResultSet rs = QuenvarDBManager::defaultDBManager()->dataBase()->executeQuery(
        QStringLiteral("SELECT date || ' ' || weight || ' ' || serverID FROM Data ORDER BY id"));
    while (rs.next())
        rows.append(rs.stringForColumnIndex(0));
    return rows;
}

// The account's file or the store damaged (the store's log after the app was killed, or a
// folder in the store's place): the start sets what it cannot read aside and says why. The
// account's file is written again from the store where the account's session still stands, and
// the account stays signed in; otherwise the real sign-in screen opens. The measurement not yet
// uploaded stays where it can still be read (waiting, as after any sign-out, for its person).
TEST_F(StartupTest, ADamagedAccountOrStoreIsToldAndKeepsWhatCanBeRead)
{
    QByteArray deep = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    deep += QByteArray("<array>").repeated(100000) + QByteArray("</array>").repeated(100000) + "</plist>";
    const auto accountFile = [](const QByteArray& bytes) {
        return [bytes] { ASSERT_TRUE(TestFiles::write(AppHome::documentFilePath("currentUser"), bytes)); };
    };
    // The store's pages copied back from the log, the owner's page then damaged.
    const auto ownerPageDamaged = [] {
        const QString store = QuenvarDBManager::defaultDBManager()->name();
        ASSERT_TRUE(StoreDurability::keepCommitsNow());
        SqliteResultSet root = QuenvarDBManager::defaultDBManager()->dataBase()->executeQuery(
            QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'User'"));
        ASSERT_TRUE(root.next());
        const qsizetype page = root.longLongForColumnIndex(0);
        root.close();
        QByteArray file = TestFiles::bytes(store);
        ASSERT_GE(file.size(), page * 4096);
        AppHome::setPath(AppHome::path());
        file.replace((page - 1) * 4096, 4096, QByteArray(4096, '\xa7'));
        ASSERT_TRUE(TestFiles::write(store, file));
    };
    const QStringList unsent{"2024-02-09 07:30:00 61.5 0"};
    const QString accountDamaged = Localizable::text("accountFilesDamaged");
    const QString accountTakenBack = Localizable::text("accountFileTakenBack");
    const QString storeDamaged = Localizable::text("storeDamaged");
    const auto cutAndAnotherSession = [accountFile] {
        setDefault("DefaultSession", "another-session");
        accountFile("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>id</key><str")();
    };
    const struct {
        const char* name;
        std::function<void()> damage;
        QStringList kept;
        QString message;
        QString picture;
    } damages[] = {
        {"the account cut short", accountFile("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>id</key><str"),
         unsent, accountTakenBack, {}},
        {"the account garbage bytes", accountFile(QByteArray(300, '\xa7')), unsent, accountTakenBack, {}},
        {"the account nested 100000 deep", accountFile(deep), unsent, accountTakenBack, {}},
        {"the account empty", accountFile(QByteArray()), unsent, accountTakenBack, {}},
        {"the account an array at the root",
         accountFile("<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>1</string></array></plist>"), unsent,
         accountTakenBack, {}},
        {"the account cut short, the preferences naming another session", cutAndAnotherSession, unsent, accountDamaged,
         "startup_damaged_account"},
        {"the store's owner page damaged", ownerPageDamaged, unsent,
         Localizable::text("storeDamagedWeighingsKept").arg(1), "startup_damaged_store"},
        {"a folder in the store's place",
         [] {
             const QString store = QuenvarDBManager::defaultDBManager()->name();
             AppHome::setPath(AppHome::path());
             ASSERT_TRUE(QFile::remove(store));
             ASSERT_TRUE(QDir().mkpath(store + "/inside"));
         },
         {}, storeDamaged, {}},
    };
    SignInScreenFactory::setFactory([] { return new ChoiceViewController; });
    storeThisVersion();
    for (int height : {568, 480}) {
        for (const auto& damage : damages) {
            SCOPED_TRACE(std::string(damage.name) + " at " + std::to_string(height));
            ScreenProfile::setHeight(height);
            signInAsOwner();
            defaults().removeObjectForKey("DefaultSession");
            defaults().synchronize();
            saveUnsentMeasurement();
            damage.damage();
            if (HasFatalFailure())
                return;

            launch();

            // What the store's take-over must tell stays owed on the disk until the user answers.
            const QString owed = QuenvarDBManager::defaultDBManager()->name() + ".unreadable-takeover-alert";
            const bool takenOver = damage.message != accountDamaged && damage.message != accountTakenBack;
            ASSERT_TRUE(QTest::qWaitFor([] { return AlertView::topAlert() != nullptr; }));
            EXPECT_EQ(QFileInfo::exists(owed), takenOver) << "owed while the alert is up";
            if (damage.message == accountTakenBack) {
                EXPECT_EQ(rootDescription(), "mainScreen") << "still signed in";
                EXPECT_EQ(AlertView::topAlert()->message(), accountTakenBack);
                EXPECT_EQ(QuenvarUserDefault::GetCurrentUser().value("terminal_user_session_key"), "old-session");
                AlertView::topAlert()->pressButton(0);
                TestUi::settle();
            } else {
                expectSignInSayingTheAccountWasDamaged(
                    damage.picture.isEmpty() || height == 568 ? damage.picture : damage.picture + "_480", damage.message);
            }
            if (HasFatalFailure())
                return;
            EXPECT_FALSE(QFileInfo::exists(owed)) << "told once answered";
            EXPECT_TRUE(QFileInfo(QuenvarDBManager::defaultDBManager()->name()).isFile()) << "a store to go on with";
            EXPECT_EQ(measurementRows(), damage.kept);
            QuenvarDBManager::defaultDBManager()->dataBase()->executeUpdate(QStringLiteral("DELETE FROM Data"));
        }
    }
}

// The app killed after its last weighing, its store's log then damaged. SQLite reads the store
// as it was before the commits it cannot read, which never were in its terms: the store is kept
// with the account signed in, nothing is set aside and nobody is told of a loss, whether the log
// is cut at its end (what a kill or a power cut leaves) or SQLite reads nothing of it (here its
// magic names the other byte order). The weighing kept before stays.
struct LogDamage {
    const char* name;
    std::function<void(QByteArray& log, quint32 committedFrames)> apply;
};

void PrintTo(const LogDamage& damage, std::ostream* os)
{
    *os << damage.name;
}

class LogDamagedAtStart : public StartupTest, public ::testing::WithParamInterface<LogDamage>
{
};

TEST_P(LogDamagedAtStart, KeepsTheAccountAndWhatSQLiteReads)
{
    const LogDamage& damage = GetParam();
    storeThisVersion();
    signInAsOwner();
    saveUnsentMeasurement();
    ASSERT_TRUE(StoreDurability::keepCommitsNow());
    DBData().saveUserData({{"userid", "1"}, {"user_serverID", "1024"}, {"date", "2024-02-10 07:30:00"},
                           {"weight", "61.0"}, {"serverID", "0"}},
                          "1");
    const QString store = QuenvarDBManager::defaultDBManager()->name();
    const QByteArray file = TestFiles::bytes(store);
    QByteArray log = TestFiles::bytes(store + "-wal");
    const QByteArray index = TestFiles::bytes(store + "-shm");
    ASSERT_FALSE(index.isEmpty());
    AppHome::setPath(AppHome::path());
    quint32 committed = 0;
    std::memcpy(&committed, index.constData() + 16, sizeof committed);
    ASSERT_GE(log.size(), 32 + qsizetype(committed) * (24 + 4096));
    damage.apply(log, committed);
    ASSERT_TRUE(TestFiles::write(store, file) && TestFiles::write(store + "-wal", log) && TestFiles::write(store + "-shm", index));

    launch();

    EXPECT_EQ(rootDescription(), "mainScreen");
    EXPECT_EQ(QuenvarUserDefault::GetCurrentUser().value("id"), "1");
    EXPECT_EQ(measurementRows(), QStringList{"2024-02-09 07:30:00 61.5 0"});
    EXPECT_FALSE(QFileInfo::exists(store + ".unreadable"));
    EXPECT_FALSE(QFileInfo::exists(store + ".unreadable-wal"));
    TestUi::settle();
    EXPECT_EQ(AlertView::topAlert(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Logs, LogDamagedAtStart,
    ::testing::Values(
        // A power cut before the log reached the disk: the last frame the app committed (its
        // index counts them) cut short. Its commit is the last weighing.
        LogDamage{"TornAtItsEnd",
                  [](QByteArray& log, quint32 committed) { log.truncate(32 + (qsizetype(committed) - 1) * (24 + 4096) + 100); }},
        LogDamage{"ItsMagicNamingTheOtherByteOrder", [](QByteArray& log, quint32) { log[3] = char(log.at(3) ^ 0x01); }}),
    [](const ::testing::TestParamInfo<LogDamage>& info) { return std::string(info.param.name); });

// An earlier version set aside a store log it found unreadable and was killed before the user
// answered its alert: this version tells it, as that version would have, until he answers.
TEST_F(StartupTest, AnAlertAnEarlierVersionOwedOfASetAsideLogIsToldUntilAnswered)
{
    storeThisVersion();
    signInAsOwner();
    saveUnsentMeasurement();
    const QString store = QuenvarDBManager::defaultDBManager()->name();
    const QString owed = store + ".unreadable-log-alert";
    const struct {
        const char* noted;
        QString told;
    } cases[] = {
        {"0", Localizable::text("storeLastCommitsUnread")},
        {"2", Localizable::text("storeLastCommitsUnreadWeighingsTakenBack").arg(2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.noted);
        AppHome::setPath(AppHome::path());
        ASSERT_TRUE(TestFiles::write(owed, c.noted));
        for (int start = 0; start < 2; ++start) {
            launch();
            EXPECT_EQ(rootDescription(), "mainScreen");
            ASSERT_TRUE(QTest::qWaitFor([] { return AlertView::topAlert() != nullptr; }));
            EXPECT_EQ(AlertView::topAlert()->message(), c.told);
            EXPECT_TRUE(QFileInfo::exists(owed)) << "owed while the alert is up";
            // Killed before the user answered: the next start tells it again.
            AppHome::setPath(AppHome::path());
        }
        launch();
        ASSERT_TRUE(QTest::qWaitFor([] { return AlertView::topAlert() != nullptr; }));
        while (AlertView* alert = AlertView::topAlert()) {
            alert->pressButton(0);
            TestUi::settle();
        }
        EXPECT_FALSE(QFileInfo::exists(owed)) << "told once answered";
        EXPECT_EQ(measurementRows(), QStringList{"2024-02-09 07:30:00 61.5 0"});
    }
}

// The store cannot be read at the start (here its log's place is taken by a folder after a clean
// exit; a disk error does the same): that is no account gone. The account stays signed in with
// its files, the user is told why nothing shows, and once the store can be read everything is
// there.
TEST_F(StartupTest, AStoreThatCannotBeReadKeepsTheAccountSignedInAndSaysWhy)
{
    SignInScreenFactory::setFactory([] { return new ChoiceViewController; });
    storeThisVersion();
    signInAsOwner();
    saveUnsentMeasurement();
    const QString account = AppHome::documentFilePath("currentUser");
    const QByteArray accountBytes = TestFiles::bytes(account);
    ASSERT_FALSE(accountBytes.isEmpty());
    const QString store = QuenvarDBManager::defaultDBManager()->name();
    AppHome::setPath(AppHome::path());
    ASSERT_TRUE(QDir().mkpath(store + "-wal"));

    launch();

    EXPECT_EQ(rootDescription(), "mainScreen");
    ASSERT_TRUE(QTest::qWaitFor([] { return AlertView::topAlert() != nullptr; }));
    EXPECT_EQ(AlertView::topAlert()->message(), Localizable::text("storeUnreadable"));
    TestUi::saveScreenshot(app()->window(), "startup_store_unreadable");
    AlertView::topAlert()->pressButton(0);
    TestUi::settle();
    EXPECT_EQ(TestFiles::bytes(account), accountBytes) << "the account is not signed out";
    EXPECT_FALSE(QFileInfo::exists(store + ".unreadable"));

    ASSERT_TRUE(QDir(store + "-wal").removeRecursively());
    AppHome::setPath(AppHome::path());
    launch();

    EXPECT_EQ(rootDescription(), "mainScreen");
    EXPECT_EQ(AlertView::topAlert(), nullptr);
    EXPECT_EQ(QuenvarUserDefault::GetCurrentUser().value("id"), "1");
    EXPECT_EQ(measurementRows(), QStringList{"2024-02-09 07:30:00 61.5 0"});
}

// preferences.ini damaged under a signed-in account (the version record and the stored session
// lost with it): the account's session still stands in its own file, so the account stays signed
// in, the session and the version record come back, and the user is told how many lines were
// lost where they can be counted, that what could not be read was lost where they cannot (a file
// cut short or overwritten), and for a file that lost everything but reads that the settings were
// damaged; the
// measurement not yet uploaded stays. A new version, or damage on a phone without an account,
// still shows the welcome pages and says nothing.
TEST_F(StartupTest, DamagedPreferencesUnderAnAccountKeepItSignedInAndSayWhatWasLost)
{
    const QByteArray nested = "<?xml version=\"1.0\"?><plist version=\"1.0\">" + QByteArray("<array>").repeated(100000)
                              + QByteArray("</array>").repeated(100000) + "</plist>";
    const QByteArray wrongTypes = PreferencesText::write(
        {{"CFBundleShortVersionString", QVariantMap{{"version", "3.1.1"}}}, {"DefaultSession", QVariantList{1, 2}}});
    const QString partLost = Localizable::text("preferencesPartLost");
    const QString damaged = Localizable::text("preferencesDamaged");
    const struct {
        const char* name;
        bool account;
        std::function<QByteArray(const QByteArray& whole)> damage;
        QString told;  // none: the welcome pages, saying nothing
    } cases[] = {
        {"garbage bytes", true, [](const QByteArray& whole) { return QByteArray(whole.size(), '\xa7'); }, partLost},
        {"cut short in its first line", true, [](const QByteArray& whole) { return whole.left(20); }, partLost},
        {"empty", true, [](const QByteArray&) { return QByteArray(); }, damaged},
        {"nested 100000 deep", true, [&](const QByteArray&) { return nested; }, partLost},
        {"values of the wrong types", true, [&](const QByteArray&) { return wrongTypes; }, damaged},
        {"an older version's, whole", true,
         [](const QByteArray& whole) { return QByteArray(whole).replace("3.1.1", "3.0.0"); }, QString()},
        {"garbage bytes, nobody signed in", false, [](const QByteArray& whole) { return QByteArray(whole.size(), '\xa7'); },
         QString()},
    };
    SignInScreenFactory::setFactory([] { return new ChoiceViewController; });
    for (int height : {568, 480}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(height));
            ScreenProfile::setHeight(height);
            if (c.account)
                signInAsOwner();
            storeThisVersion();
            setDefault("DefaultSession", "old-session");
            saveUnsentMeasurement();
            defaults().synchronize();
            const QString path = AppHome::filePath("preferences.ini");
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray whole = file.readAll();
            file.close();
            ASSERT_TRUE(whole.contains("3.1.1"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(c.damage(whole));
            file.close();
            AppHome::setPath(AppHome::path());  // read again, as a new process would

            launch();

            if (!c.told.isEmpty()) {
                EXPECT_EQ(rootDescription(), "mainScreen") << "still signed in";
                ASSERT_TRUE(QTest::qWaitFor([] { return AlertView::topAlert() != nullptr; }));
                EXPECT_EQ(AlertView::topAlert()->message(), c.told);
                if (std::string(c.name) == "garbage bytes")
                    TestUi::saveScreenshot(app()->window(), height == 568 ? "startup_damaged_preferences"
                                                                          : "startup_damaged_preferences_480");
                AlertView::topAlert()->pressButton(0);
                TestUi::settle();
                EXPECT_EQ(defaults().stringForKey("DefaultSession"), "old-session") << "taken back from the account";
                EXPECT_EQ(defaults().stringForKey("CFBundleShortVersionString"), "3.1.1")
                    << "the next start shows no welcome pages";
                EXPECT_EQ(QuenvarUserDefault::GetCurrentUser().value("id"), "1");
            } else {
                EXPECT_EQ(rootDescription(), "WelcomeViewController");
                spin();
                EXPECT_EQ(AlertView::topAlert(), nullptr);
            }
            EXPECT_EQ(measurementRows(), QStringList{"2024-02-09 07:30:00 61.5 0"}) << "kept, not yet uploaded";
            QuenvarDBManager::defaultDBManager()->dataBase()->executeUpdate(QStringLiteral("DELETE FROM Data"));
            QuenvarUserDefault::SaveCurrentUser({});
        }
    }
}

// Later launches, signed out and signed in, find everything as the last run left it: nothing is
// written (nor synced) before the first window. The last run's scale link recorded Bluetooth as
// off; that flag belongs to the phone and survives the sign-in screen's launch wipe.
// Whether the database's write-ahead log is empty, or holds its start alone: one frame, the
// database's first page with the bytes the file holds but the counts of commits.
bool logHoldsItsStartAlone(const QString& database)
{
    QFile log(database + QStringLiteral("-wal"));
    QFile file(database);
    if (!log.open(QIODevice::ReadOnly) || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = log.readAll();
    if (bytes.isEmpty())
        return true;
    const auto bigEndian = [&bytes](int at) {
        return quint32(quint8(bytes[at])) << 24 | quint32(quint8(bytes[at + 1])) << 16
               | quint32(quint8(bytes[at + 2])) << 8 | quint32(quint8(bytes[at + 3]));
    };
    constexpr int header = 32;
    constexpr int frameHeader = 24;
    const int pageSize = bytes.size() >= header ? int(bigEndian(8)) : 0;
    if (pageSize <= 0 || bytes.size() != header + frameHeader + pageSize || bigEndian(header) != 1)
        return false;
    // The header's change counter and the version it is valid for count the commit itself.
    QByteArray written = bytes.mid(header + frameHeader);
    QByteArray held = file.read(pageSize);
    for (QByteArray* page : {&written, &held}) {
        page->replace(24, 4, QByteArray(4, '\0'));
        page->replace(92, 4, QByteArray(4, '\0'));
    }
    return written == held;
}

TEST_F(StartupTest, LaterLaunchWritesNothingBeforeTheFirstWindow)
{
    const auto fileState = [](const QString& path) {
        struct stat info {};
        if (::stat(QFile::encodeName(path).constData(), &info) != 0)
            return QString();
        return QStringLiteral("%1/%2/%3").arg(info.st_ino).arg(info.st_size).arg(info.st_mtim.tv_nsec);
    };
    struct Road {
        const char* name;
        std::function<void()> arrange;
        const char* expectedRoot;
    };
    const Road roads[] = {
        {"signed out", [] {}, "stack(ChoiceViewController)"},
        {"signed in", [] { signInAsOwner(); }, "mainScreen"},
        {"signed out, version notice pending", [] { setDefault("appNotToNewestVersion", true); },
         "stack(ChoiceViewController)"},
    };
    SignInScreenFactory::setFactory([] { return new ChoiceViewController; });
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        const QTemporaryDir home;
        AppHome::setPath(home.path());
        QuenvarDB().createDataBase();
        launch();  // the first launch: welcome pages
        road.arrange();
        launch();
        setDefault("Default_OpenYourBLE", false);
        AppHome::setPath(AppHome::path());  // the process ends; the next one opens the same home

        const QStringList files{AppHome::filePath("preferences.ini"), AppHome::documentFilePath("currentUser"),
                                AppHome::documentFilePath("quenvar3.1.1.sqlite")};
        QStringList before;
        for (const QString& file : files)
            before << fileState(file);

        launch();

        EXPECT_EQ(rootDescription(), road.expectedRoot);
        for (int i = 0; i < files.size(); ++i)
            EXPECT_EQ(fileState(files[i]), before[i]) << qPrintable(files[i]);
        // Opening the database makes an empty log, and the start writes its header with a commit
        // that rewrites the database's first page as it is; any other commit would add to it.
        EXPECT_TRUE(logHoldsItsStartAlone(AppHome::documentFilePath("quenvar3.1.1.sqlite")));
        EXPECT_TRUE(defaults().contains("Default_OpenYourBLE"));
        EXPECT_EQ(defaults().boolForKey("appNotToNewestVersion"), QString(road.name).contains("notice"));
    }
    AppHome::setPath(TestEnvironment::homePath());
}

} // namespace
