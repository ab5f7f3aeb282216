// The mood diary against the dev server program when its answers come late: the person leaves
// the write screen or an entry's page with the back button before the server has answered a
// change it has already made. The phone's diary files end up holding what the server holds:
// nothing is lost, nothing is left to be sent twice. The same when the app ends before the
// answer (the connection lost, or the app killed in a process of its own): the entry is still
// listed, and the next download of the list settles it.
#include "DevServerProcess.h"
#include "DevServerSignUp.h"
#include "MoodDiaryWindow.h"
#include "SqliteFileQuery.h"

#include "account/SignedInAccountStore.h"
#include "api/QuenvarClient.h"
#include "app/AppDelegate.h"
#include "diary/DiaryChoiceBar.h"
#include "diary/EditDiaryViewController.h"
#include "diary/MoodDiaryTableViewCell.h"
#include "diary/MoodDiaryViewController.h"
#include "diary/WriteDiaryViewController.h"
#include "diary/rules/MoodDiaryManager.h"
#include "diary/rules/MoodDiarySyncFlags.h"
#include "measure/MoodDiaryDownload.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/AppSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Button.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/TextView.h"
#include "platform/kit/Window.h"
#include "reports/AnalysisViewController.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"
#include "ui/QuenvarBaseUINavigationController.h"
#include "ui/QuenvarBaseViewController.h"

#include "support/ClientCompletionRecorder.h"
#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Uploads, edits and deletions of entries answer this late; the list answers at once.
const int kLate = 400;
const QStringList kLatePaths{QStringLiteral("/v5/diaries.json"), QStringLiteral("update_diary"),
                             QStringLiteral("diaries/delete")};

QStringList texts(const QVariantList& sectionsOrEntries, bool sections = true)
{
    QStringList found;
    for (const QVariant& item : sectionsOrEntries) {
        const QVariantList entries = sections ? item.toList() : QVariantList{item};
        for (const QVariant& entry : entries)
            found << entry.toMap().value("content").toString() + "#" + entry.toMap().value("diary_id").toString();
    }
    return found;
}

class MoodDiaryLateAnswerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid());
        server = std::make_unique<DevServerProcess>(data.path());
        server->setReplyDelay(kLate, kLatePaths);
        ASSERT_TRUE(server->startForTheApp()) << server->log().toStdString();
        QuenvarDB().createDataBase();
        AppDelegate::sharedAppDelegate()->setNavigationTheme();
        const QVariantMap user = signUpOnDevServer({{"user_name", "13900139071"}, {"password", "pw-1357"},
                                                    {"account_name", QStringLiteral("晚回")}, {"birthday", "1990-02-03"},
                                                    {"height", "170"}, {"gender", "1"}, {"waistline", "80"},
                                                    {"hip", "95"}, {"avatar_have_flag", "0"}});
        ASSERT_FALSE(user.isEmpty());
        SignedInAccountStore::store(user, {});
        uid = QuenvarUserDefault::GetCurrentUser().value("serverID").toString();
        ASSERT_FALSE(uid.isEmpty());
        UserDefaults::standard().setBool(true, QStringLiteral("hasIntoMoodDiary"));
        // The diary has been downloaded once: only what these tests do is in the files.
        UserDefaults::standard().setBool(true, MoodDiarySyncFlags::hasSavedKey(uid));

        diaryWindow = std::make_unique<MoodDiaryWindow>();
        diaryWindow->show();
        navigation = diaryWindow->navigation();
        ASSERT_TRUE(TestUi::tap(TestUi::findWidget(diaryWindow->tab(), "moodDiaryButton")));
        diary = waitForTop<MoodDiaryViewController>();
        ASSERT_TRUE(diary);
    }

    template <typename Screen>
    Screen* waitForTop() const
    {
        return diaryWindow->waitForTop<Screen>();
    }
    QVariantList serverDiaries() const { return MoodDiaryWindow::serverDiaries(uid); }
    MoodDiaryManager files() const { return MoodDiaryManager(uid); }
    // "text#id" of every entry, as the server lists them and as the phone's merged file does.
    QStringList onServer() { return texts(serverDiaries(), false); }
    QStringList onPhone() const { return texts(files().getCurrentAllDiaries()); }

    void tapBack(ViewController* screen)
    {
        ASSERT_TRUE(TestUi::tap(screen->navigationItem()->leftBarButtonItem()->customView()));
    }

    // Writes an entry on the write screen and saves it, uploaded or not.
    WriteDiaryViewController* write(const QString& text, bool upload)
    {
        navigation->popToViewController(diary, false);
        TestUi::settle();
        TestUi::tap(diary->writeButton());
        WriteDiaryViewController* page = waitForTop<WriteDiaryViewController>();
        if (!page)
            return nullptr;
        if (upload)
            TestUi::tap(page->choiceBar()->cell(3));
        TestUi::tap(page->textView());
        TestUi::type(page->textView(), text);
        TestUi::tap(page->saveButton());
        return page;
    }
    // The page of the diary's first entry.
    EditDiaryViewController* openFirstEntry()
    {
        navigation->popToViewController(diary, false);
        diary->viewWillAppear(false);
        TestUi::settle();
        auto* row = qobject_cast<MoodDiaryTableViewCell*>(diary->listTable()->cellForRow(IndexPath{0, 0}));
        if (!row || !TestUi::tap(row))
            return nullptr;
        return waitForTop<EditDiaryViewController>();
    }

    QTemporaryDir data;
    std::unique_ptr<DevServerProcess> server;
    QString uid;
    std::unique_ptr<MoodDiaryWindow> diaryWindow;
    QPointer<QuenvarBaseUINavigationController> navigation;
    QPointer<MoodDiaryViewController> diary;
};

TEST_F(MoodDiaryLateAnswerTest, AnUploadedEntryLeftBeforeItsAnswerIsKeptAsUploadedWithoutADiscardQuestion)
{
    QPointer<WriteDiaryViewController> page = write(QStringLiteral("保存了再走"), true);
    ASSERT_TRUE(page);
    // Back while the upload is out: the entry is saved, nothing to discard.
    tapBack(page);
    EXPECT_EQ(TestUi::shownAlert(), nullptr);
    ASSERT_EQ(waitForTop<MoodDiaryViewController>(), diary.data());
    QTRY_VERIFY_WITH_TIMEOUT(!page, 5000);

    QTRY_COMPARE_WITH_TIMEOUT(files().getHasUploadedDiaries().size(), 1, 10000);
    const QStringList server = onServer();
    ASSERT_EQ(server.size(), 1);
    EXPECT_EQ(onPhone(), server);
    EXPECT_FALSE(files().hasSentUploads());
    EXPECT_TRUE(texts(files().getUnUploadDiaries()).isEmpty());
    // The list shows it once, uploaded, and nothing shows over it.
    QTRY_COMPARE_WITH_TIMEOUT(diary->listTable()->numberOfRows(0), 1, 5000);
    auto* row = qobject_cast<MoodDiaryTableViewCell*>(diary->listTable()->cellForRow(IndexPath{0, 0}));
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->exclamationMarkImageView()->image().isNull()) << "shown as uploaded";
    EXPECT_EQ(TestUi::shownAlert(), nullptr);
}

TEST_F(MoodDiaryLateAnswerTest, ChangesOnAnEntrysPageLeftBeforeTheAnswerReachTheFiles)
{
    // An entry saved on the phone only.
    ASSERT_TRUE(write(QStringLiteral("先存着"), false));
    ASSERT_EQ(waitForTop<MoodDiaryViewController>(), diary.data());
    ASSERT_EQ(onPhone(), QStringList{QStringLiteral("先存着#-1")});

    // Its page: the upload cell, then back at once.
    QPointer<EditDiaryViewController> page = openFirstEntry();
    ASSERT_TRUE(page);
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(page, "uploadCell")));
    tapBack(page);
    QTRY_VERIFY_WITH_TIMEOUT(!page, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(files().getHasUploadedDiaries().size(), 1, 10000);
    QStringList server = onServer();
    ASSERT_EQ(server.size(), 1);
    EXPECT_EQ(onPhone(), server);
    const QString id = server.first().section('#', 1);

    // An edit saved, then back and its discard warning before the answer.
    page = openFirstEntry();
    ASSERT_TRUE(page);
    ASSERT_TRUE(TestUi::tap(page->navigationItem()->rightBarButtonItem()->customView()));  // the edit icon
    TestUi::settle();
    page->textView()->selectAll();
    TestUi::type(page->textView(), QStringLiteral("改过了"));
    ASSERT_TRUE(TestUi::tap(page->navigationItem()->rightBarButtonItem()->customView()));  // "保存"
    tapBack(page);
    if (TestUi::shownAlert())
        TestUi::answerAlert(1);
    QTRY_VERIFY_WITH_TIMEOUT(!page, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(onPhone(), QStringList{QStringLiteral("改过了#") + id}, 10000);
    EXPECT_EQ(onServer(), onPhone());

    // Deleted, and back before the answer: gone from both, and not offered for deleting again.
    page = openFirstEntry();
    ASSERT_TRUE(page);
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(page, "deleteCell")));
    ASSERT_TRUE(TestUi::answerAlert(1));
    tapBack(page);
    QTRY_VERIFY_WITH_TIMEOUT(!page, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(onPhone().isEmpty(), 10000);
    EXPECT_TRUE(onServer().isEmpty());
    EXPECT_TRUE(texts(files().getHasUploadedDiaries()).isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(diary->noDiaryLabel()->isVisible(), 5000);
}

TEST_F(MoodDiaryLateAnswerTest, ADeleteAnsweredAfterThePageWasLeftLeavesTheListAndEachRowOpensItsOwnEntry)
{
    for (const QString& text : {QStringLiteral("慢网测试一"), QStringLiteral("杀进程测试二")}) {
        // An entry is known by the second it was written in: one second each, as a person writes.
        const QString second = Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QTRY_VERIFY_WITH_TIMEOUT(Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) != second, 20000);
        ASSERT_TRUE(write(text, true));
        ASSERT_EQ(waitForTop<MoodDiaryViewController>(), diary.data());
    }
    QTRY_COMPARE_WITH_TIMEOUT(files().getHasUploadedDiaries().value(0).toList().size(), 2, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(diary->listTable()->numberOfRows(0), 2, 5000);
    TestUi::settle();
    const auto rowText = [&](int row) {
        auto* cell = qobject_cast<MoodDiaryTableViewCell*>(diary->listTable()->cellForRow(IndexPath{0, row}));
        return cell ? cell->moodDiaryTextLabel()->text() : QString();
    };
    // The older entry (the second row) deleted, and back before the answer.
    ASSERT_EQ(rowText(1), QStringLiteral("慢网测试一"));
    ASSERT_TRUE(TestUi::tap(diary->listTable()->cellForRow(IndexPath{0, 1})));
    QPointer<EditDiaryViewController> page = waitForTop<EditDiaryViewController>();
    ASSERT_TRUE(page);
    ASSERT_EQ(page->textView()->text(), QStringLiteral("慢网测试一"));
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(page, "deleteCell")));
    ASSERT_TRUE(TestUi::answerAlert(1));
    tapBack(page);
    QTRY_VERIFY_WITH_TIMEOUT(!page, 5000);

    // The list follows the answer on its own; its one row opens the entry it shows.
    QTRY_COMPARE_WITH_TIMEOUT(diary->listTable()->numberOfRows(0), 1, 10000);
    TestUi::settle();
    EXPECT_EQ(rowText(0), QStringLiteral("杀进程测试二"));
    EXPECT_EQ(onPhone(), onServer());
    ASSERT_TRUE(TestUi::tap(diary->listTable()->cellForRow(IndexPath{0, 0})));
    page = waitForTop<EditDiaryViewController>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->textView()->text(), QStringLiteral("杀进程测试二"));
}

TEST_F(MoodDiaryLateAnswerTest, AnUploadWhoseAnswerNeverCameIsSettledByTheNextDownload)
{
    QPointer<WriteDiaryViewController> page = write(QStringLiteral("答复丢了"), true);
    ASSERT_TRUE(page);
    // The entry is in the diary before the answer: an app ended now still lists it.
    ASSERT_EQ(onPhone(), QStringList{QStringLiteral("答复丢了#-1")});
    EXPECT_TRUE(files().hasSentUploads());
    tapBack(page);
    QTRY_VERIFY_WITH_TIMEOUT(!page, 5000);
    // The server has made the change; its answer is lost with the connection.
    const QString database = data.filePath(QStringLiteral("devserver.sqlite"));
    QTRY_COMPARE_WITH_TIMEOUT(querySqliteFile(database, "SELECT content FROM diaries"),
                              (QList<QStringList>{{QStringLiteral("答复丢了")}}), 5000);
    server->kill();
    EXPECT_EQ(onPhone(), QStringList{QStringLiteral("答复丢了#-1")});

    // Started again (elsewhere: a request sent again on the old address finds no one): the list of
    // the server settles it, once.
    ASSERT_TRUE(server->startForTheApp());
    ASSERT_TRUE(MoodDiaryDownload::needed(uid));
    MoodDiaryDownload::start(uid, {});
    QTRY_VERIFY_WITH_TIMEOUT(!files().hasSentUploads(), 10000);
    MoodDiaryDownload::finishSaving();
    const QStringList server = onServer();
    ASSERT_EQ(server.size(), 1) << this->server->log().toStdString();
    EXPECT_NE(server.first(), QStringLiteral("答复丢了#-1"));
    EXPECT_EQ(onPhone(), server);
    EXPECT_TRUE(texts(files().getUnUploadDiaries()).isEmpty());
    EXPECT_FALSE(MoodDiaryDownload::needed(uid));
}

TEST_F(MoodDiaryLateAnswerTest, AnAppKilledAroundItsChangeListsTheEntryAndTheNextDownloadSettlesIt)
{
    struct Case {
        const char* road;
        const char* killedAt;
        QStringList listedWhenKilled;
        int onServerWhenKilled;
        // What both hold once settled: the server's list, or for a change the server never saw,
        // the phone's entry as it was.
        QStringList settledOnPhoneWithoutServer;
    };
    const QList<Case> cases{
        {"write", "diary-upload-kept", {QStringLiteral("被杀之前#-1")}, 0, {QStringLiteral("被杀之前#-1")}},
        {"write", "server-change-answered", {QStringLiteral("被杀之前#-1")}, 1, {}},
        {"delete", "server-change-answered", {}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.road) + " " + c.killedAt);
        QDir(files().createUserMoodDiaryDirectory()).removeRecursively();
        QString id;
        if (QLatin1String(c.road) == QLatin1String("delete")) {
            // An uploaded entry, on both.
            ASSERT_TRUE(write(QStringLiteral("要删的"), true));
            QTRY_COMPARE_WITH_TIMEOUT(files().getHasUploadedDiaries().size(), 1, 10000);
            ASSERT_EQ(onServer(), onPhone());
            id = onPhone().value(0);
        }
        UserDefaults::standard().synchronize();
        // The app, in a process of its own on this home, makes the change and dies.
        QProcess app;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QUENVAR_KILL_AT"), QString::fromLatin1(c.killedAt));
        environment.insert(QStringLiteral("QUENVAR_KILLED_APP_HOME"), AppHome::path());
        environment.insert(QStringLiteral("QUENVAR_KILLED_APP_API"), server->apiBase());
        environment.insert(QStringLiteral("QUENVAR_KILLED_APP_ROAD"), QString::fromLatin1(c.road));
        app.setProcessEnvironment(environment);
        app.setProcessChannelMode(QProcess::MergedChannels);
        app.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_also_run_disabled_tests"),
                   QStringLiteral("--gtest_filter=KilledMoodDiaryApp.DISABLED_ChangesTheDiary")});
        ASSERT_TRUE(app.waitForFinished(30000));
        ASSERT_EQ(app.exitStatus(), QProcess::CrashExit) << app.readAll().toStdString();

        // What it left: the entry listed as before the answer, marked; the server with or without
        // the change.
        EXPECT_EQ(onPhone(), id.isEmpty() ? c.listedWhenKilled : QStringList{id});
        EXPECT_TRUE(files().hasSentUploads());
        const QStringList onServerWhenKilled = onServer();
        ASSERT_EQ(onServerWhenKilled.size(), c.onServerWhenKilled);

        // Started again: the measuring screen's download settles it, without a second copy.
        ASSERT_TRUE(MoodDiaryDownload::needed(uid));
        MoodDiaryDownload::start(uid, {});
        QTRY_VERIFY_WITH_TIMEOUT(!files().hasSentUploads() && !UserDefaults::standard().boolForKey(
                                                                   MoodDiarySyncFlags::savingKey(uid)), 10000);
        MoodDiaryDownload::finishSaving();
        EXPECT_EQ(onServer(), onServerWhenKilled);
        EXPECT_EQ(onPhone(), onServerWhenKilled.isEmpty() ? c.settledOnPhoneWithoutServer : onServerWhenKilled);
        EXPECT_FALSE(MoodDiaryDownload::needed(uid));
        // What the case left on the server goes, for the next one.
        for (const QVariant& entry : serverDiaries()) {
            ClientCompletionRecorder deleted;
            QVariantMap params{{"diary_id", entry.toMap().value("diary_id")}};
            QuenvarClient::sharedClient()->deleteDiary(params, deleted.block());
            ASSERT_TRUE(deleted.wait());
        }
    }
}

} // namespace

// Only as the app the test above kills: in a process of its own, on that test's home and
// server, the write screen uploads an entry or the first entry's page deletes it, until the kill
// point ends it.
TEST(KilledMoodDiaryApp, DISABLED_ChangesTheDiary)
{
    const QString home = qEnvironmentVariable("QUENVAR_KILLED_APP_HOME");
    if (home.isEmpty())
        GTEST_SKIP() << "started by the test that kills it";
    AppHome::setPath(home);
    AppSettings::set(QStringLiteral("api"), qEnvironmentVariable("QUENVAR_KILLED_APP_API"));
    AppDelegate::sharedAppDelegate()->setNavigationTheme();
    Window window;
    auto* navigation = new QuenvarBaseUINavigationController(new QuenvarBaseViewController);
    window.setRootViewController(navigation);
    window.show();
    TestUi::settle();
    auto* diary = new MoodDiaryViewController;
    navigation->pushViewController(diary, false);
    TestUi::settle();
    if (qEnvironmentVariable("QUENVAR_KILLED_APP_ROAD") == QLatin1String("delete")) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return diary->listTable()->isVisible(); }, 5000))
            << diary->isList() << " " << diary->listTable()->numberOfRows(0) << " " << diary->isVisible() << " "
            << diary->listTable()->isHidden();
        TestUi::tap(diary->listTable()->cellForRow(IndexPath{0, 0}));
        EditDiaryViewController* page = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return (page = qobject_cast<EditDiaryViewController*>(navigation->topViewController())) != nullptr; },
            10000));
        TestUi::settle();
        TestUi::tap(TestUi::findWidget(page, "deleteCell"));
        TestUi::answerAlert(1);
    } else {
        TestUi::tap(diary->writeButton());
        WriteDiaryViewController* page = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return (page = qobject_cast<WriteDiaryViewController*>(navigation->topViewController())) != nullptr; },
            10000));
        TestUi::settle();
        TestUi::tap(page->choiceBar()->cell(3));
        TestUi::tap(page->textView());
        TestUi::type(page->textView(), QStringLiteral("被杀之前"));
        TestUi::tap(page->saveButton());
    }
    (void)QTest::qWaitFor([] { return false; }, 15000);
    FAIL() << "the kill point was never reached";
}
