// A signed-in home whose files the disk fails to read at the start, or whose preferences lost
// lines: a failed read is read again, a file that cannot be read now leaves everything as it is
// (no sign-in screen, which wipes the home, nothing set aside) until a try reads it, and damaged
// preferences keep every line that reads and the account's session where it still stands.
#include "StartupFixture.h"

#include "account/ChoiceViewController.h"
#include "app/PreferencesRecovery.h"
#include "app/RootScreenChoice.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/PreferencesText.h"
#include "platform/foundation/UnreadableFile.h"
#include "store/DBData.h"
#include "store/QuenvarDBManager.h"
#include "store/SqliteDatabase.h"
#include "ui/Localizable.h"
#include "ui/ThemeTable.h"

#include "probes/DiskWaitCount.h"
#include "support/TestEnvironment.h"
#include "support/TestFiles.h"

#include <QDir>

#include <cerrno>
#include <functional>
#include <map>

namespace {

const QString kScale = QStringLiteral("C8:FD:19:00:00:02");
constexpr int kUnsentWeighings = 1000;

class AccountFilesReadingTest : public StartupTest
{
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        // The real sign-in screen: it wipes the home as it loads.
        SignInScreenFactory::setFactory([] { return new ChoiceViewController; });
    }

    // The files a sign-in with a bound scale leaves, the preferences every start since keeps, and
    // 1,000 weighings the server has not taken yet.
    void signIn()
    {
        signInAsOwner();
        leaveUnsentWeighings();
        QuenvarUserDefault::SaveMACAdress(QVariantList{QVariantMap{{"mac", kScale}, {"scale_type", "2"}}});
        for (const auto& [key, value] : std::map<QString, QVariant>{
                 {RootScreenChoice::versionKey(), RootScreenChoice::appVersion()},
                 {"DefaultSession", "old-session"},
                 {"DefaultShowEmail", "13800138000"},
                 {"DoReceivePush", true},
                 {"allowedDevice", kScale},
                 {"appLoadMore", true},
                 {"globalThemeColor", "green"},
                 {"username_im", "im1024"},
                 {"password_im", "im-secret"}})
            defaults().setObject(value, key);
        ASSERT_TRUE(defaults().keepNow());
    }

    static void leaveUnsentWeighings()
    {
        if (DBData().countNotUploaded() >= kUnsentWeighings)
            return;
        SqliteDatabase& db = *QuenvarDBManager::defaultDBManager()->dataBase();
        ASSERT_TRUE(db.beginTransaction());
        const QDateTime first(QDate(2024, 1, 1), QTime(7, 0));
        for (int n = 0; n < kUnsentWeighings; ++n)
            ASSERT_TRUE(db.executeUpdate("INSERT INTO Data (userid, user_serverID, usertype, serverID, date, weight, valid) "
                                         "VALUES ('1', '1024', '0', '0', ?, '58.5', '1')",
                                         {first.addSecs(qint64(n) * 3600).toString("yyyy-MM-dd HH:mm:ss")}));
        ASSERT_TRUE(db.commit());
        ASSERT_EQ(DBData().countNotUploaded(), kUnsentWeighings);
    }

    // A new process: it reads every file again, the preferences and the account's files.
    static void readAgainAsANewProcessWould()
    {
        for (const auto& [path, bytes] : homeFiles())
            ASSERT_TRUE(TestFiles::write(path, bytes));
        AppHome::setPath(AppHome::path());
    }

    static QString preferences() { return UserDefaults::filePath(); }
    static QString documentsFile(const char* name) { return AppHome::documentFilePath(QLatin1String(name)); }

    // The home's files by name, as bytes.
    static std::map<QString, QByteArray> homeFiles()
    {
        std::map<QString, QByteArray> files;
        for (const QString& path : {preferences(), documentsFile("currentUser"), documentsFile("Allowed_macaddress")})
            files[path] = TestFiles::bytes(path);
        return files;
    }

    static QStringList told()
    {
        QStringList messages;
        for (AlertView* alert : AlertView::shownAlerts())
            messages << alert->message();
        return messages;
    }
};

} // namespace

// Each file the start reads to choose its screen × one failed read and every read failing.
TEST_F(AccountFilesReadingTest, AFileTheDiskFailsToReadIsReadAgainAndNeverSignsOutNorWipes)
{
    const QString waitText = Localizable::text("accountFilesUnreadableNow");
    const struct {
        const char* file;
        int failedReads;
        bool waits;  // the start cannot go on until the file reads
        int height = 568;
    } cases[] = {
        {"preferences.ini", 1, false},
        {"preferences.ini", -1, true},
        {"currentUser", 1, false},
        {"currentUser", -1, true},
        {"currentUser", -1, true, 480},
        {"Allowed_macaddress", 1, false},
        {"Allowed_macaddress", -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.failedReads < 0 ? ", every read failing" : ", one failed read") + " at "
                     + std::to_string(c.height));
        ScreenProfile::setHeight(c.height);
        signIn();
        ASSERT_FALSE(HasFatalFailure());
        const std::map<QString, QByteArray> before = homeFiles();
        const qsizetype movedBefore = UnreadableFile::movedByThisProcess().size();
        readAgainAsANewProcessWould();
        ASSERT_FALSE(HasFatalFailure());
        FailingDisk failing = FailingDisk::readsOf(c.file, EIO, c.failedReads);

        launch();

        EXPECT_GE(FailingDisk::failedReads(), 1) << "the file was not read";
        if (c.waits) {
            EXPECT_EQ(rootDescription(), "accountFilesUnreadable");
            ASSERT_TRUE(waitUntil([] { return AlertView::topAlert() != nullptr; }));
            EXPECT_EQ(AlertView::topAlert()->message(), waitText);
            EXPECT_EQ(AlertView::topAlert()->buttonTitles(), QStringList{Localizable::text("retry")});
            if (std::string(c.file) == "currentUser")
                TestUi::saveScreenshot(app()->window(), c.height == 568 ? "startup_account_unreadable_now"
                                                                        : "startup_account_unreadable_now_480");
            // Still failing: asked again, nothing changed.
            AlertView::topAlert()->pressButton(0);
            TestUi::settle();
            EXPECT_EQ(rootDescription(), "accountFilesUnreadable");
            ASSERT_TRUE(waitUntil([] { return AlertView::topAlert() != nullptr; }));

            failing.heal();
            EXPECT_TRUE(homeFiles() == before) << "a file was written over while it could not be read";
            AlertView::topAlert()->pressButton(0);
            TestUi::settle();
        }
        failing.heal();
        EXPECT_EQ(rootDescription(), "mainScreen");
        EXPECT_FALSE(told().contains(Localizable::text("accountFilesDamaged"))) << told().join(u'|').toStdString();
        EXPECT_FALSE(told().contains(Localizable::text("preferencesDamaged"))) << told().join(u'|').toStdString();
        EXPECT_EQ(UnreadableFile::movedByThisProcess().size(), movedBefore) << "a sound file was set aside";
        EXPECT_EQ(defaults().stringForKey("DefaultSession"), QStringLiteral("old-session"));
        EXPECT_EQ(defaults().stringForKey("globalThemeColor"), QStringLiteral("green"));
        EXPECT_EQ(QuenvarUserDefault::GetCurrentUser().value("terminal_user_session_key"), QStringLiteral("old-session"));
        EXPECT_EQ(QuenvarUserDefault::GetMACAdress().size(), 1) << "the bound scale";
        EXPECT_EQ(DBData().countNotUploaded(), kUnsentWeighings) << "nothing wiped";
        for (AlertView* alert : AlertView::shownAlerts())
            alert->dismiss();
        TestUi::settle();
    }
}

// The preferences damaged in one line (the session's among them): every other line is kept, the
// session comes back from the account's file, the account stays signed in, and the user is told
// how many lines were lost; cut short, that what followed the cut was lost, with no count.
TEST_F(AccountFilesReadingTest, DamagedPreferencesKeepEveryLineThatReadsAndTheSession)
{
    const auto replaced = [](const char* text, const QByteArray& with) {
        return [text, with](QByteArray bytes) {
            const qsizetype at = bytes.indexOf(text);
            return at < 0 ? QByteArray() : bytes.replace(at, qsizetype(qstrlen(text)), with);
        };
    };
    const struct {
        const char* what;
        std::function<QByteArray(QByteArray)> damage;
        QStringList lost;  // keys no line of the file gives back
        QString told;
    } cases[] = {
        {"cut inside the session line", [](QByteArray bytes) { return bytes.left(bytes.indexOf("old-session") + 4); },
         {"allowedDevice", "appLoadMore", "globalThemeColor", "password_im", "username_im"},
         Localizable::text("preferencesPartLost")},
        {"a NUL byte in the theme", replaced("green", QByteArray("gr\0en", 5)), {"globalThemeColor"},
         Localizable::text("preferencesLinesLost").arg(1)},
        {"a byte that is no UTF-8 in the session", replaced("old-session", "old-\xff-session"), {},
         Localizable::text("preferencesLinesLost").arg(1)},
        {"a garbled header", replaced("[General]", "[Ge\xa7\xa7ral"), {}, Localizable::text("preferencesLinesLost").arg(1)},
    };
    server->on("POST", "/api/v5/users/session_sign_in.json",
               ScriptedReply::envelope(20000, QVariantMap{{"user", serverUser({scaleDevice(kScale)})}}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        signIn();
        ASSERT_FALSE(HasFatalFailure());
        const QByteArray damaged = c.damage(TestFiles::bytes(preferences()));
        ASSERT_FALSE(damaged.isEmpty());
        ASSERT_TRUE(TestFiles::write(preferences(), damaged));
        const QByteArray account = TestFiles::bytes(documentsFile("currentUser"));
        readAgainAsANewProcessWould();
        ASSERT_FALSE(HasFatalFailure());

        launch();

        EXPECT_EQ(rootDescription(), "mainScreen") << "still signed in";
        ASSERT_TRUE(waitUntil([] { return AlertView::topAlert() != nullptr; }));
        EXPECT_EQ(told(), QStringList{c.told});
        EXPECT_EQ(defaults().stringForKey("DefaultSession"), QStringLiteral("old-session")) << "taken back";
        EXPECT_EQ(defaults().stringForKey(RootScreenChoice::versionKey()), RootScreenChoice::appVersion());
        EXPECT_EQ(defaults().stringForKey("globalThemeColor"),
                  c.lost.contains("globalThemeColor") ? ThemeTable::defaultThemeName() : QStringLiteral("green"));
        EXPECT_EQ(defaults().boolForKey("appLoadMore"), true) << "kept, or the app's default";
        EXPECT_EQ(TestFiles::bytes(documentsFile("currentUser")), account) << "the account's file";
        EXPECT_EQ(QuenvarUserDefault::GetMACAdress().size(), 1) << "the bound scale";
        EXPECT_EQ(DBData().countNotUploaded(), kUnsentWeighings) << "nothing wiped";
        EXPECT_TRUE(waitUntil([] { return UserDefaults::standard().stringForKey("username_im") == "im1024"; }))
            << "kept, or taken back from the server";
        EXPECT_EQ(defaults().stringForKey("allowedDevice"), kScale) << "kept, or chosen again from the bound scales";
        const QStringList aside = QDir(AppHome::path()).entryList({"preferences.ini.unreadable*"});
        ASSERT_FALSE(aside.isEmpty());
        EXPECT_EQ(TestFiles::bytes(AppHome::filePath(aside.last())), damaged) << "kept aside as it was";
        for (const QString& name : aside)
            QFile::remove(AppHome::filePath(name));
        AlertView::topAlert()->pressButton(0);
        TestUi::settle();

        // Told, the next start finds a whole file and says nothing.
        readAgainAsANewProcessWould();
        launch();
        EXPECT_EQ(rootDescription(), "mainScreen");
        spin();
        EXPECT_EQ(AlertView::topAlert(), nullptr) << TestUi::alertMessage().toStdString();
    }
}

// A start that salvaged damaged preferences and ended (killed, its power cut) before the user
// answered its alert: the next start tells the same loss, over the main screen, still signed in,
// and once answered no start tells it again.
TEST_F(AccountFilesReadingTest, ASalvageTheUserWasNotToldOfIsToldAtTheNextStart)
{
    const struct {
        const char* what;
        const char* replaced;
        QByteArray with;
        QString told;
    } cases[] = {
        {"a NUL byte in the theme", "green", QByteArray("gr\0en", 5), Localizable::text("preferencesLinesLost").arg(1)},
        {"cut inside the session line", nullptr, QByteArray(), Localizable::text("preferencesPartLost")},
    };
    server->on("POST", "/api/v5/users/session_sign_in.json",
               ScriptedReply::envelope(20000, QVariantMap{{"user", serverUser({scaleDevice(kScale)})}}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        signIn();
        ASSERT_FALSE(HasFatalFailure());
        QByteArray damaged = TestFiles::bytes(preferences());
        if (c.replaced)
            damaged.replace(c.replaced, c.with);
        else
            damaged.truncate(damaged.indexOf("old-session") + 4);
        ASSERT_TRUE(TestFiles::write(preferences(), damaged));
        readAgainAsANewProcessWould();
        ASSERT_FALSE(HasFatalFailure());

        // The start reads the preferences, salvages them, and ends before its first screen.
        EXPECT_TRUE(defaults().contains(RootScreenChoice::versionKey()));
        ASSERT_NE(TestFiles::bytes(preferences()), damaged) << "salvaged";
        AppHome::setPath(AppHome::path());

        launch();
        EXPECT_EQ(rootDescription(), "mainScreen") << "still signed in";
        ASSERT_TRUE(waitUntil([] { return AlertView::topAlert() != nullptr; }));
        EXPECT_EQ(told(), QStringList{c.told});
        EXPECT_EQ(defaults().stringForKey("DefaultSession"), QStringLiteral("old-session"));
        EXPECT_EQ(DBData().countNotUploaded(), kUnsentWeighings);

        // Killed with the alert up: told again.
        AppHome::setPath(AppHome::path());
        AlertView::topAlert()->dismiss();
        TestUi::settle();
        launch();
        ASSERT_TRUE(waitUntil([] { return AlertView::topAlert() != nullptr; }));
        EXPECT_EQ(AlertView::topAlert()->message(), c.told);
        AlertView::topAlert()->pressButton(0);
        TestUi::settle();
        // What the server holds of the account is back in the file: until it is, a start takes
        // it back again and says so.
        ASSERT_TRUE(waitUntil([] {
            for (const QString& key : PreferencesRecovery::keysOfASignedInHome())
                if (!defaults().contains(key))
                    return false;
            return true;
        }));

        // Answered: the next start says nothing.
        AppHome::setPath(AppHome::path());
        launch();
        EXPECT_EQ(rootDescription(), "mainScreen");
        spin();
        EXPECT_EQ(AlertView::topAlert(), nullptr) << TestUi::alertMessage().toStdString();
        for (const QString& name : QDir(AppHome::path()).entryList({"preferences.ini.unreadable*"}))
            QFile::remove(AppHome::filePath(name));
    }
}

// The account's own file damaged where its session still stands in the store and the preferences:
// it is written again from the store, the account stays signed in, nothing else is touched, and the
// user hears of it until he answers. Where the preferences name another session, the account does
// not stand: the sign-in screen says why.
TEST_F(AccountFilesReadingTest, ADamagedAccountFileIsTakenBackWhereItsSessionStillStands)
{
    const auto replaced = [](const char* text, const QByteArray& with) {
        return [text, with](QByteArray bytes) {
            const qsizetype at = bytes.indexOf(text);
            return at < 0 ? QByteArray() : bytes.replace(at, qsizetype(qstrlen(text)), with);
        };
    };
    const struct {
        const char* what;
        std::function<QByteArray(QByteArray)> damage;
        const char* session;  // in the preferences
        bool signedIn;
        int height = 568;
    } cases[] = {
        {"cut inside a line", [](QByteArray bytes) { return bytes.left(bytes.indexOf("old-session") + 4); }, "old-session", true},
        {"cut inside a line, at 480", [](QByteArray bytes) { return bytes.left(bytes.indexOf("old-session") + 4); }, "old-session",
         true, 480},
        {"a bad byte in a tag", replaced("</key>", "</k\xa7y>"), "old-session", true},
        {"a garbled header", replaced("<plist", "<pl\xa7st"), "old-session", true},
        {"another session in the preferences", [](QByteArray bytes) { return bytes.left(bytes.size() / 2); }, "other-session",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenProfile::setHeight(c.height);
        SignInScreenFactory::setFactory([] { return named("signInScreen"); });
        signIn();
        ASSERT_FALSE(HasFatalFailure());
        setDefault("DefaultSession", QString::fromLatin1(c.session));
        const QString account = documentsFile("currentUser");
        const QByteArray sound = TestFiles::bytes(account);
        const QByteArray preferencesBefore = TestFiles::bytes(preferences());
        const QByteArray damaged = c.damage(sound);
        ASSERT_FALSE(damaged.isEmpty());
        ASSERT_TRUE(TestFiles::write(account, damaged));
        readAgainAsANewProcessWould();
        ASSERT_FALSE(HasFatalFailure());

        launch();

        const QString told = Localizable::text(c.signedIn ? "accountFileTakenBack" : "accountFilesDamaged");
        ASSERT_TRUE(waitUntil([] { return AlertView::topAlert() != nullptr; }));
        EXPECT_EQ(this->told(), QStringList{told});
        const QStringList aside = QDir(AppHome::documentsPath()).entryList({"currentUser.unreadable*"});
        ASSERT_FALSE(aside.isEmpty());
        EXPECT_EQ(TestFiles::bytes(AppHome::documentFilePath(aside.last())), damaged) << "kept aside as it was";
        for (const QString& name : aside)
            QFile::remove(AppHome::documentFilePath(name));
        if (!c.signedIn) {
            EXPECT_EQ(rootDescription(), "stack(signInScreen)");
            for (AlertView* alert : AlertView::shownAlerts())
                alert->dismiss();
            continue;
        }
        EXPECT_EQ(rootDescription(), "mainScreen") << "still signed in";
        if (std::string(c.what).rfind("cut inside a line", 0) == 0)
            TestUi::saveScreenshot(app()->window(), c.height == 568 ? "startup_account_taken_back" : "startup_account_taken_back_480");
        EXPECT_EQ(QuenvarUserDefault::GetCurrentUser().value("terminal_user_session_key"), QStringLiteral("old-session"));
        for (const char* key : {"DefaultSession", "globalThemeColor", "allowedDevice", "username_im"})
            EXPECT_EQ(PreferencesText::read(TestFiles::bytes(preferences())).values.value(key),
                      PreferencesText::read(preferencesBefore).values.value(key))
                << key << ": the preferences are kept";
        EXPECT_EQ(QuenvarUserDefault::GetMACAdress().size(), 1) << "the bound scale";
        EXPECT_EQ(DBData().countNotUploaded(), kUnsentWeighings) << "nothing wiped";

        // Killed with the alert up: told again at the next start; answered, never again.
        AppHome::setPath(AppHome::path());
        AlertView::topAlert()->dismiss();
        TestUi::settle();
        launch();
        ASSERT_TRUE(waitUntil([] { return AlertView::topAlert() != nullptr; }));
        EXPECT_EQ(AlertView::topAlert()->message(), told);
        AlertView::topAlert()->pressButton(0);
        TestUi::settle();
        AppHome::setPath(AppHome::path());
        launch();
        EXPECT_EQ(rootDescription(), "mainScreen");
        spin();
        EXPECT_EQ(AlertView::topAlert(), nullptr) << TestUi::alertMessage().toStdString();
    }
}
