// The write screen as a user meets it: its title, the guide, the panels, the link and upload
// cells, the text limit, saving on the phone or uploading first, and the weather lookup.
#include "DiaryScreenFixture.h"

#include "diary/DiaryChoiceBar.h"
#include "diary/WriteDiaryViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/Button.h"
#include "platform/kit/NavigationItem.h"
#include "platform/sdk/FixedPositionSource.h"
#include "platform/sdk/WeatherService.h"

#include "support/Finger.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

using namespace DiaryFixture;

namespace {

QVariantMap storedEntry(const QVariantList& sections)
{
    return sections.value(0).toList().value(0).toMap();
}
} // namespace

class WriteDiaryScreenTest : public DiaryScreenTest
{
protected:
    void SetUp() override
    {
        DiaryScreenTest::SetUp();
        // The guide has been seen: tests that want it clear this.
        UserDefaults::standard().setBool(true, QStringLiteral("hasIntoMoodDiary"));
    }

    WriteDiaryViewController* open(int height = 568) { return page = show(new WriteDiaryViewController, height); }

    void typeText(const QString& text)
    {
        TestUi::tap(page->textView());
        TestUi::settle();
        TestUi::type(page->textView(), text);
        TestUi::settle();
    }
    Button* cell(int index) const { return page->choiceBar()->cell(index); }

    QPointer<WriteDiaryViewController> page;
};

TEST_F(WriteDiaryScreenTest, TitleIsTodayWithItsWeekday)
{
    open();
    EXPECT_EQ(page->navigationItem()->title(), "7月5日 周日");
}

TEST_F(WriteDiaryScreenTest, AnEmptyTextIsRefusedAndBackLeavesWithoutAsking)
{
    open();
    TestUi::tap(page->saveButton());
    EXPECT_EQ(takeAlert(), "日记的信息不能为空！");
    EXPECT_TRUE(diaries().getCurrentAllDiaries().isEmpty());
    page->back();
    EXPECT_TRUE(screenClosed(page));
    EXPECT_EQ(TestUi::shownAlert(), nullptr);
}

TEST_F(WriteDiaryScreenTest, BackWithATextAsksBeforeTheTextIsLost)
{
    open();
    typeText("今天不错");
    page->back();
    ASSERT_NE(TestUi::shownAlert(), nullptr);
    EXPECT_EQ(TestUi::shownAlert()->message(), "您确定要放弃本次编写的心情日记吗？");
    TestUi::answerAlert(0);  // 取消
    TestUi::settle();
    EXPECT_EQ(stack->topViewController(), page.data());
    page->back();
    TestUi::answerAlert(1);  // 确定
    EXPECT_TRUE(screenClosed(page));
    EXPECT_TRUE(diaries().getCurrentAllDiaries().isEmpty());
}

TEST_F(WriteDiaryScreenTest, BackWhileTheSavedEntryUploadsLeavesWithoutAskingAndNothingShowsAfter)
{
    server->on("POST", kUpload, ScriptedReply::envelope(20000, QVariantMap{{"diary_ids", QVariantList{352}}}).after(1500));
    open();
    TestUi::tap(cell(3));
    typeText("保存了再返回");
    TestUi::tap(page->saveButton());
    ASSERT_TRUE(TestUi::find(page, "loadAnimationView")) << "the square turns";
    // The entry is kept: back has nothing to discard.
    ASSERT_TRUE(TestUi::tap(page->navigationItem()->leftBarButtonItem()->customView()));
    EXPECT_EQ(TestUi::shownAlert(), nullptr);
    ASSERT_TRUE(screenClosed(page));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !diaries().getHasUploadedDiaries().isEmpty(); }, 10000));
    TestUi::settle();
    EXPECT_EQ(TestUi::shownAlert(), nullptr);
    EXPECT_EQ(storedEntry(diaries().getCurrentAllDiaries()).value("content"), "保存了再返回");
    EXPECT_EQ(diaries().getCurrentAllDiaries().value(0).toList().size(), 1);
}

TEST_F(WriteDiaryScreenTest, TheDiscardQuestionGoesWithItsScreen)
{
    open();
    typeText("还没想好");
    page->back();
    ASSERT_NE(TestUi::shownAlert(), nullptr);
    // The screen is taken away by something else (a sign-out elsewhere, say).
    stack->popToRootViewController(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.isNull(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([] { return TestUi::shownAlert() == nullptr; }, 5000));
}

TEST_F(WriteDiaryScreenTest, AnEntrySavedWithTheDefaultsIsNotUploaded)
{
    open();
    typeText("平常的一天");
    TestUi::tap(page->saveButton());
    ASSERT_TRUE(screenClosed(page));
    const QVariantMap saved = storedEntry(diaries().getUnUploadDiaries());
    EXPECT_EQ(saved.value("mood_type"), "1");
    EXPECT_EQ(saved.value("weather_type"), "1");
    EXPECT_EQ(saved.value("measurement_id"), "0");
    EXPECT_EQ(saved.value("diary_id"), "-1");
    EXPECT_EQ(saved.value("user_id"), "42");
    EXPECT_EQ(saved.value("content"), "平常的一天");
    EXPECT_EQ(saved.value("local_created_at"), "2015-07-05 21:10:30");
    EXPECT_EQ(shape(diaries().getCurrentAllDiaries()), QStringList{"07-05 21:10"});
    EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(WriteDiaryScreenTest, ChosenMoodAndWeatherAreSaved)
{
    open();
    TestUi::tap(cell(0));
    ASSERT_TRUE(page->moodPanel());
    TestUi::tap(cell(1));  // the other panel replaces it
    EXPECT_FALSE(page->moodPanel());
    ASSERT_TRUE(page->weatherPanel());
    TestUi::tap(TestUi::findWidget(page->weatherPanel(), "choice_7"));
    EXPECT_FALSE(page->weatherPanel());
    TestUi::tap(cell(0));
    TestUi::tap(TestUi::findWidget(page->moodPanel(), "choice_9"));
    EXPECT_EQ(page->moodType(), "9");
    EXPECT_EQ(page->weatherType(), "7");
    typeText("雾");
    TestUi::tap(page->saveButton());
    ASSERT_TRUE(screenClosed(page));
    const QVariantMap saved = storedEntry(diaries().getUnUploadDiaries());
    EXPECT_EQ(saved.value("mood_type"), "9");
    EXPECT_EQ(saved.value("weather_type"), "7");
}

TEST_F(WriteDiaryScreenTest, TheLinkCellLinksTheNewestUploadedMeasurementAndUnlinksWithoutAWord)
{
    measure("5.0", "88");
    open();
    TestUi::tap(cell(2));
    EXPECT_EQ(takeAlert(), "最后一次测量数据为不正确测量数据，无法关联！");
    measure("20.5", "88", "2015-07-05 09:00:00");
    TestUi::tap(cell(2));
    EXPECT_EQ(TestUi::shownAlert(), nullptr);
    EXPECT_EQ(page->measurementId(), "88");
    TestUi::tap(cell(2));
    EXPECT_EQ(TestUi::shownAlert(), nullptr);
    EXPECT_EQ(page->measurementId(), "0");
}

TEST_F(WriteDiaryScreenTest, ARefusedTapOnTheLinkCellKeepsTheLinkTheCellShows)
{
    measure("20.5", "88", "2015-07-05 09:00:00");
    open();
    TestUi::tap(cell(2));
    ASSERT_TRUE(cell(2)->isSelectedState());
    // A newer weighing that cannot be linked: unlinking is refused with it, and nothing changes.
    measure("5.0", "89", "2015-07-05 10:00:00");
    TestUi::tap(cell(2));
    EXPECT_EQ(takeAlert(), "最后一次测量数据为不正确测量数据，无法关联！");
    EXPECT_TRUE(cell(2)->isSelectedState());
    EXPECT_EQ(page->measurementId(), "88");
    typeText("还连着");
    TestUi::tap(page->saveButton());
    ASSERT_TRUE(screenClosed(page));
    EXPECT_EQ(storedEntry(diaries().getUnUploadDiaries()).value("measurement_id"), "88");
}

TEST_F(WriteDiaryScreenTest, PastingSixHundredCharactersKeepsFiveHundredAndSaysSoOnce)
{
    open();
    TestUi::tap(page->textView());
    TestUi::settle();
    // Emoji take two units each: the cut must not split one.
    QString pasted = QString(499, QChar(u'好'));
    for (int i = 0; i < 50; ++i)
        pasted += QString::fromUtf8("😀");
    QApplication::clipboard()->setText(pasted);
    page->textView()->paste();
    TestUi::settle();
    EXPECT_EQ(page->textView()->length(), 499);
    EXPECT_EQ(TestUi::alertMessages(), QStringList{"不能超过500个字！"});
    TestUi::dismissAlerts();

    page->textView()->clear();
    QApplication::clipboard()->setText(QString(600, QChar(u'好')));
    page->textView()->paste();
    TestUi::settle();
    EXPECT_EQ(page->textView()->length(), 500);
    EXPECT_EQ(TestUi::alertMessages(), QStringList{"不能超过500个字！"});
}

TEST_F(WriteDiaryScreenTest, UploadFirstThenSaveAsUploaded)
{
    server->on("POST", kUpload, ScriptedReply::envelope(20000, QVariantMap{{"diary_ids", QVariantList{351}}}).after(300));
    open();
    TestUi::tap(cell(3));
    EXPECT_TRUE(page->isUpload());
    typeText("上传它");
    TestUi::tap(page->saveButton());
    TestUi::tap(page->saveButton());  // a second tap while the first is on its way
    ASSERT_TRUE(screenClosed(page));
    ASSERT_EQ(server->requests().size(), 1);
    const QVariantMap sent = QJsonDocument::fromJson(server->lastRequest().field("json").toUtf8()).toVariant().toMap();
    const QVariantMap record = sent.value("diaries").toList().value(0).toMap();
    EXPECT_EQ(record.keys(), (QStringList{"content", "local_created_at", "measurement_id", "mood_type", "user_id", "weather_type"}));
    EXPECT_EQ(server->lastRequest().field("terminal_user_session_key"), "session-42");
    EXPECT_EQ(storedEntry(diaries().getHasUploadedDiaries()).value("diary_id"), "351");
    EXPECT_TRUE(diaries().getUnUploadDiaries().isEmpty());
}

TEST_F(WriteDiaryScreenTest, AReplyWithoutIdsStoresTheEntryAsNotUploaded)
{
    server->on("POST", kUpload, ScriptedReply::envelope(20000, QVariantMap{{"diary_ids", QVariantList{}}}));
    open();
    TestUi::tap(cell(3));
    typeText("没有编号");
    TestUi::tap(page->saveButton());
    ASSERT_TRUE(screenClosed(page));
    EXPECT_EQ(storedEntry(diaries().getUnUploadDiaries()).value("diary_id"), "0");
}

TEST_F(WriteDiaryScreenTest, FailedUploadsStoreNothingAndKeepTheScreen)
{
    struct Case {
        const char* name;
        std::function<void(TestHttpServer&)> script;
        QString shown;
    };
    const QList<Case> cases{
        {"offline", [](TestHttpServer&) { Reachability::shared()->setForced(false); }, "请保持网络畅通！"},
        {"a server text without Latin letters",
         [](TestHttpServer& s) { s.on("POST", kUpload, ScriptedReply::envelope(50000, QVariant(), "内容太长")); }, "内容太长"},
        {"a text with letters",
         [](TestHttpServer& s) { s.on("POST", kUpload, ScriptedReply::envelope(50000, QVariant(), "Internal [error]")); },
         "亲，网络不给力哦！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reachability::shared()->setForced(std::nullopt);
        c.script(*server);
        open();
        TestUi::tap(cell(3));
        typeText("留在这里");
        TestUi::tap(page->saveButton());
        EXPECT_EQ(takeAlert(), c.shown);
        EXPECT_EQ(stack->topViewController(), page.data());
        EXPECT_EQ(page->textView()->text(), "留在这里");
        EXPECT_TRUE(diaries().getCurrentAllDiaries().isEmpty());
    }
    // Offline, the toggle turned off: the entry is kept on the phone.
    Reachability::shared()->setForced(false);
    TestUi::tap(TestUi::findWidget(page, "dismissKeyboardButton"));
    TestUi::tap(cell(3));
    EXPECT_FALSE(page->isUpload());
    TestUi::tap(page->saveButton());
    ASSERT_TRUE(screenClosed(page));
    EXPECT_EQ(shape(diaries().getUnUploadDiaries()), QStringList{"07-05 21:10"});
}

TEST_F(WriteDiaryScreenTest, SavingWaitsWhileTheDiaryIsDownloaded)
{
    UserDefaults::standard().setBool(true, QStringLiteral("isSavingMoodDiary42"));
    open();
    typeText("稍后");
    TestUi::tap(page->saveButton());
    EXPECT_EQ(takeAlert(), "历史日记正在下载中，请稍后再试！");
    EXPECT_TRUE(diaries().getCurrentAllDiaries().isEmpty());
}

TEST_F(WriteDiaryScreenTest, TheGuideShowsOnceAndGoesInTwoTaps)
{
    UserDefaults::standard().removeObjectForKey(QStringLiteral("hasIntoMoodDiary"));
    open();
    ASSERT_TRUE(page->guide());
    EXPECT_TRUE(TestUi::findWidget(page->guide(), "linkGuide"));
    TestUi::saveScreenshot(window.get(), "mood_write_guide");
    Finger::tapAt(page->guide(), QPoint(160, 400));
    TestUi::settle();
    ASSERT_TRUE(page->guide());
    EXPECT_TRUE(TestUi::findWidget(page->guide(), "uploadGuide"));
    Finger::tapAt(page->guide(), QPoint(160, 400));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !page->guide(); }));
    page->back();
    ASSERT_TRUE(screenClosed(page));
    open();
    EXPECT_FALSE(page->guide());
}

TEST_F(WriteDiaryScreenTest, PicturesAtBothHeights)
{
    for (int height : {568, 480}) {
        UserDefaults::standard().removeObjectForKey(QStringLiteral("hasIntoMoodDiary"));
        open(height);
        const QString suffix = height == 480 ? "_480" : "";
        TestUi::saveScreenshot(window.get(), "mood_write_guide" + suffix);
        Finger::tapAt(page->guide(), QPoint(160, 300));
        Finger::tapAt(page->guide(), QPoint(160, 300));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !page->guide(); }));
        TestUi::saveScreenshot(window.get(), "mood_write" + suffix);
        TestUi::tap(cell(0));
        TestUi::saveScreenshot(window.get(), "mood_write_mood_panel" + suffix);
        TestUi::tap(cell(1));
        TestUi::saveScreenshot(window.get(), "mood_write_weather_panel" + suffix);
        TestUi::tap(cell(1));
        typeText("今天天气很好，心情也不错。");
        TestUi::saveScreenshot(window.get(), "mood_write_editing" + suffix);
    }
}

class WriteDiaryWeatherTest : public WriteDiaryScreenTest
{
protected:
    void SetUp() override
    {
        WriteDiaryScreenTest::SetUp();
        AppSettings::set(QStringLiteral("weather-api"), server->url("/"));
        AppSettings::set(QStringLiteral("weather-key"), QStringLiteral("0123456789abcdef0123456789abcdef"));
    }
    void placePhone()
    {
        LocationManager::setSourceFactory([](QObject* parent) {
            return new FixedPositionSource(GeoCoordinate(39.915, 116.404), parent);
        });
    }
    static ScriptedReply weatherReply(const QString& text)
    {
        return ScriptedReply::json(QVariantMap{
            {"results", QVariantList{QVariantMap{{"weather_data", QVariantList{QVariantMap{{"weather", text}}}}}}}});
    }
};

TEST_F(WriteDiaryWeatherTest, TheWeatherWherePhoneIsIsPreselected)
{
    placePhone();
    server->on("GET", kWeather, weatherReply("雷阵雨伴有冰雹"));
    open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->weatherType() == "6"; }));
    ASSERT_EQ(WeatherService::recordedRequests().size(), 1);
    EXPECT_EQ(server->lastRequest().field("location"), "116.404000,39.915000");
    EXPECT_EQ(server->lastRequest().fieldNames(), (QStringList{"location", "output", "ak"}));
}

TEST_F(WriteDiaryWeatherTest, TheUsersChoiceAndABadReplyKeepTheWeather)
{
    placePhone();
    server->on("GET", kWeather, weatherReply("暴雪转大雪").after(400));
    open();
    TestUi::tap(cell(1));
    TestUi::tap(TestUi::findWidget(page->weatherPanel(), "choice_3"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->isWeatherLookupDone(); }));
    EXPECT_EQ(page->weatherType(), "3");

    page->back();
    ASSERT_TRUE(screenClosed(page));
    server->on("GET", kWeather, ScriptedReply::raw(200, "application/json", "{\"results\": 3"));
    open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->isWeatherLookupDone(); }));
    EXPECT_EQ(server->requests().size(), 2);
    EXPECT_EQ(page->weatherType(), "1");
}

TEST_F(WriteDiaryWeatherTest, WithoutALocationNothingIsAsked)
{
    LocationManager::setSourceFactory([](QObject*) { return nullptr; });
    open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->isWeatherLookupDone(); }));
    EXPECT_TRUE(WeatherService::recordedRequests().isEmpty());
    EXPECT_EQ(page->weatherType(), "1");
}
