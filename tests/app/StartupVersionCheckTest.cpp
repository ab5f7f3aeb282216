#include "api/QuenvarClient.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/ChangeNotice.h"
#include "platform/foundation/NullMarker.h"
#include "store/QuenvarDBManager.h"

#include "StartupFixture.h"

#include <QFile>
#include <QSignalSpy>

namespace {

const QString kCheck = "/api/v5/apps/check_revision.json";

class StartupVersionCheckTest : public StartupTest
{
public:
    void SetUp() override
    {
        StartupTest::SetUp();
        setDefault("CFBundleShortVersionString", "3.1.1");
        signInAsOwner();
        launch();
        ASSERT_EQ(rootDescription(), "mainScreen");
    }

    void answer(const QVariant& flag, const QVariant& downloadUrl, const QString& message = "新版本更好用")
    {
        server->on("GET", kCheck,
                   ScriptedReply::envelope(20000, QVariantMap{{"app", QVariantMap{{"message_flag", flag},
                                                                                {"download_url", downloadUrl},
                                                                                {"message", message}}}}));
    }

    // One activation's version check, until its reply has been handled.
    void check()
    {
        const int before = checks();
        QSignalSpy answered(&QuenvarClient::serverAnswered(), &ChangeNotice::changed);
        app()->getNewVersion();
        if (!server->waitForRequests(server->requests().size() + 1, 20000))
            return;
        ASSERT_GT(checks(), before);
        // Told once the answer's envelope came, after the check has acted on it.
        ASSERT_TRUE(QTest::qWaitFor([&answered] { return !answered.isEmpty(); }, 20000))
            << "the check's answer was never handled";
    }

    int checks() const { return int(requestedPaths(*server).count(kCheck)); }

    static QStringList alertButtons()
    {
        AlertView* alert = AlertView::topAlert();
        return alert ? alert->buttonTitles() : QStringList();
    }
};

TEST_F(StartupVersionCheckTest, FlagZeroWithDownloadOffersOnceAndStopsAsking)
{
    answer("0", "https://downloads.example/quenvar.apk");

    check();

    ASSERT_EQ(AlertView::shownAlerts().size(), 1);
    EXPECT_EQ(AlertView::topAlert()->title(), VersionCheck::updateTitle());
    EXPECT_EQ(AlertView::topAlert()->message(), "新版本更好用");
    EXPECT_EQ(alertButtons(), (QStringList{VersionCheck::laterButton(), VersionCheck::updateButton()}));
    EXPECT_TRUE(defaults().boolForKey("appNotToNewestVersion"));
    EXPECT_EQ(app()->version_url(), "https://downloads.example/quenvar.apk");
    EXPECT_EQ(app()->youmustupdate(), "0");

    app()->getNewVersion();
    spin();
    EXPECT_EQ(checks(), 1);
}

TEST_F(StartupVersionCheckTest, RequiredUpdateOffersOnlyTheUpdateButton)
{
    answer(1, "https://downloads.example/quenvar.apk");

    check();

    EXPECT_EQ(alertButtons(), QStringList{VersionCheck::updateButton()});
    EXPECT_EQ(app()->youmustupdate(), "1");
}

TEST_F(StartupVersionCheckTest, NoDownloadShowsNothingAndAsksAgainNextTime)
{
    answer("1", NullMarker::value());

    check();
    EXPECT_EQ(app()->youmustupdate(), "1");
    EXPECT_TRUE(AlertView::shownAlerts().isEmpty());
    EXPECT_FALSE(defaults().boolForKey("appNotToNewestVersion"));

    check();
    EXPECT_EQ(checks(), 2);
}

TEST_F(StartupVersionCheckTest, LaterChangesNothingAndTheOfferComesBack)
{
    answer("2", "https://downloads.example/quenvar.apk");
    check();
    ASSERT_TRUE(TestUi::answerAlert(0));
    TestUi::settle();

    EXPECT_EQ(rootDescription(), "mainScreen");
    EXPECT_FALSE(QuenvarUserDefault::GetCurrentUser().isEmpty());
    EXPECT_TRUE(openedUrls.isEmpty());

    check();
    EXPECT_EQ(AlertView::shownAlerts().size(), 1);
}

TEST_F(StartupVersionCheckTest, FailedCheckOnlyClearsTheNotice)
{
    setDefault("appNotToNewestVersion", true);
    server->on("GET", kCheck, ScriptedReply::envelope(40001, QVariant(), "服务器错误"));

    check();

    EXPECT_FALSE(defaults().boolForKey("appNotToNewestVersion"));
    EXPECT_TRUE(AlertView::shownAlerts().isEmpty());
    EXPECT_EQ(app()->youmustupdate(), "-1");
}

TEST_F(StartupVersionCheckTest, AFailedCheckLeavesAnAbsentNoticeOutOfThePreferencesFile)
{
    // As the sign-in screen's wipe leaves it: a notice that said NO is removed.
    defaults().removeObjectForKey("appNotToNewestVersion");
    defaults().synchronize();
    server->on("GET", kCheck, ScriptedReply::envelope(40001, QVariant(), "服务器错误"));

    check();

    EXPECT_FALSE(defaults().boolForKey("appNotToNewestVersion"));
    EXPECT_FALSE(defaults().contains("appNotToNewestVersion"));
    QFile file(UserDefaults::filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("appNotToNewestVersion"));
}

TEST_F(StartupVersionCheckTest, OfflineSendsNothing)
{
    Reachability::shared()->setForced(false);

    app()->getNewVersion();
    spin();

    EXPECT_EQ(checks(), 0);
}

TEST_F(StartupVersionCheckTest, UpdateWipesOpensTheDownloadAndLeavesTheSignInScreen)
{
    QFile oldGeneration(AppHome::documentFilePath("quenvar.sqlite"));
    ASSERT_TRUE(oldGeneration.open(QIODevice::WriteOnly));
    oldGeneration.close();
    answer("0", "https://downloads.example/quenvar.apk");
    check();

    ASSERT_TRUE(TestUi::answerAlert(1));
    TestUi::settle();

    EXPECT_TRUE(QuenvarUserDefault::GetCurrentUser().isEmpty());
    EXPECT_FALSE(QFile::exists(AppHome::documentFilePath("quenvar.sqlite")));
    EXPECT_EQ(openedUrls, QList<QUrl>{QUrl("https://downloads.example/quenvar.apk")});
    EXPECT_EQ(rootDescription(), "stack(signInScreen)");
}

TEST_F(StartupVersionCheckTest, UpdateNeverOpensAnAddressThatIsNotAWebPage)
{
    answer(1, "file:///etc/passwd");
    check();

    ASSERT_TRUE(TestUi::answerAlert(0));
    TestUi::settle();

    EXPECT_TRUE(openedUrls.isEmpty());
    EXPECT_TRUE(QuenvarUserDefault::GetCurrentUser().isEmpty());
    EXPECT_EQ(rootDescription(), "stack(signInScreen)");
}

} // namespace
