// The mood diary against the dev server program: from the analysis tab a new account writes an
// entry with the weather of where the phone is and uploads it, edits it on its page, and the
// measuring screen's download brings it back onto a phone that lost its files; then the entry
// is deleted on the server.
#include "DevServerProcess.h"
#include "DevServerSignUp.h"
#include "MoodDiaryWindow.h"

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
#include "platform/foundation/AppSettings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Button.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Window.h"
#include "platform/sdk/FixedPositionSource.h"
#include "platform/sdk/LocationManager.h"
#include "reports/AnalysisViewController.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"
#include "ui/QuenvarBaseUINavigationController.h"

#include "support/ClientCompletionRecorder.h"
#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QDir>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class MoodDiaryRoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid());
        server = std::make_unique<DevServerProcess>(data.path());
        ASSERT_TRUE(server->startForTheApp()) << server->log().toStdString();
        AppSettings::set(QStringLiteral("weather-api"), QStringLiteral("http://127.0.0.1:%1/").arg(server->port()));
        AppSettings::set(QStringLiteral("weather-key"), QStringLiteral("0123456789abcdef0123456789abcdef"));
        LocationManager::setSourceFactory(
            [](QObject* parent) { return new FixedPositionSource(GeoCoordinate(39.915, 116.404), parent); });
        QuenvarDB().createDataBase();
        AppDelegate::sharedAppDelegate()->setNavigationTheme();
    }
    void TearDown() override { LocationManager::setSourceFactory(nullptr); }

    template <typename Screen>
    Screen* waitForTop() const
    {
        return diaryWindow->waitForTop<Screen>();
    }
    static QVariantList serverDiaries(const QString& userId) { return MoodDiaryWindow::serverDiaries(userId); }

    QTemporaryDir data;
    std::unique_ptr<DevServerProcess> server;
    std::unique_ptr<MoodDiaryWindow> diaryWindow;
};

TEST_F(MoodDiaryRoadTest, WriteUploadEditDownloadAndDelete)
{
    const QVariantMap user = signUpOnDevServer({{"user_name", "13900139046"}, {"password", "pw-2468"},
                                                {"account_name", QStringLiteral("小舟")}, {"birthday", "1991-03-04"},
                                                {"height", "168"}, {"gender", "0"}, {"waistline", "70"},
                                                {"hip", "90"}, {"avatar_have_flag", "0"}});
    ASSERT_FALSE(user.isEmpty());
    SignedInAccountStore::store(user, {});
    const QString uid = QuenvarUserDefault::GetCurrentUser().value("serverID").toString();
    ASSERT_FALSE(uid.isEmpty());
    UserDefaults::standard().setBool(true, QStringLiteral("hasIntoMoodDiary"));

    diaryWindow = std::make_unique<MoodDiaryWindow>();
    diaryWindow->show();
    AnalysisViewController* tab = diaryWindow->tab();

    // The analysis tab opens the empty diary; its write button the write screen.
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(tab, "moodDiaryButton")));
    MoodDiaryViewController* diary = waitForTop<MoodDiaryViewController>();
    ASSERT_TRUE(diary);
    EXPECT_TRUE(diary->noDiaryLabel()->isVisible());
    ASSERT_TRUE(TestUi::tap(diary->writeButton()));
    WriteDiaryViewController* write = waitForTop<WriteDiaryViewController>();
    ASSERT_TRUE(write);
    // The weather of Beijing, as the dev server's weather service tells it ("多云转晴").
    ASSERT_TRUE(QTest::qWaitFor([&] { return write->isWeatherLookupDone(); }, 10000));
    EXPECT_EQ(write->weatherType(), "2");

    TestUi::tap(write->choiceBar()->cell(3));
    TestUi::tap(write->textView());
    TestUi::type(write->textView(), QStringLiteral("雨后天晴，心情很好"));
    TestUi::tap(write->saveButton());
    ASSERT_EQ(waitForTop<MoodDiaryViewController>(), diary);
    QVariantList listed = serverDiaries(uid);
    ASSERT_EQ(listed.size(), 1);
    const QString diaryId = listed.first().toMap().value("diary_id").toString();
    EXPECT_EQ(listed.first().toMap().value("weather_type"), "2");
    EXPECT_EQ(MoodDiaryManager(uid).getHasUploadedDiaries().value(0).toList().value(0).toMap().value("diary_id"), diaryId);

    // Its page: edit the text and save it on the server.
    auto* row = qobject_cast<MoodDiaryTableViewCell*>(diary->listTable()->cellForRow(IndexPath{0, 0}));
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->exclamationMarkImageView()->image().isNull());
    ASSERT_TRUE(TestUi::tap(row));
    EditDiaryViewController* page = waitForTop<EditDiaryViewController>();
    ASSERT_TRUE(page);
    ASSERT_TRUE(TestUi::tap(page->navigationItem()->rightBarButtonItem()->customView()));  // the edit icon
    TestUi::settle();
    page->textView()->selectAll();
    TestUi::type(page->textView(), QStringLiteral("改成了阴天"));
    ASSERT_TRUE(TestUi::tap(page->navigationItem()->rightBarButtonItem()->customView()));  // "保存"
    ASSERT_EQ(waitForTop<MoodDiaryViewController>(), diary) << (TestUi::shownAlert() ? TestUi::alertMessage().toStdString() : "");
    listed = serverDiaries(uid);
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.first().toMap().value("content"), QStringLiteral("改成了阴天"));

    // A phone without the files gets the entry back from the measuring screen's download.
    QDir(MoodDiaryManager(uid).createUserMoodDiaryDirectory()).removeRecursively();
    ASSERT_TRUE(MoodDiaryDownload::needed(uid));
    MoodDiaryDownload::start(uid, {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return UserDefaults::standard().boolForKey(MoodDiarySyncFlags::hasSavedKey(uid)); }, 10000));
    const QVariantList stored = MoodDiaryManager(uid).getCurrentAllDiaries();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().toList().value(0).toMap().value("content"), QStringLiteral("改成了阴天"));

    // Delete it from its page: the server forgets it and the diary is empty again.
    diary->viewWillAppear(false);
    row = qobject_cast<MoodDiaryTableViewCell*>(diary->listTable()->cellForRow(IndexPath{0, 0}));
    ASSERT_TRUE(row);
    ASSERT_TRUE(TestUi::tap(row));
    page = waitForTop<EditDiaryViewController>();
    ASSERT_TRUE(page);
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(page, "deleteCell")));
    ASSERT_TRUE(TestUi::answerAlert(1));
    ASSERT_EQ(waitForTop<MoodDiaryViewController>(), diary);
    EXPECT_TRUE(serverDiaries(uid).isEmpty());
    EXPECT_TRUE(diary->noDiaryLabel()->isVisible());
}

} // namespace
