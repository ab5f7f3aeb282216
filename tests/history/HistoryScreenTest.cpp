// The history screen driven as a user against a scripted server: days listed and downloaded in
// pages, measurements selected, deleted on the server or on the phone alone, the report gates,
// and the screen of another person.
#include "app/AppDelegate.h"
#include "history/HistoryViewController.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/AppSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Reachability.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/Window.h"
#include "store/DBData.h"
#include "store/DBUser.h"
#include "store/HistoryCacheFiles.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"
#include "ui/ImageLibrary.h"
#include "ui/Localizable.h"
#include "ui/QuenvarBaseUINavigationController.h"
#include "ui/QuenvarBaseViewController.h"

#include "support/QtPrinters.h"
#include "support/TestHttpServer.h"
#include "support/Ui.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

namespace U = QuenvarUserDefault;

const QDate kToday(2026, 6, 15);
const QString kPagePath = QStringLiteral("/api/v5/measurements/histories.json");
const QString kDeletePath = QStringLiteral("/api/v5/measurements/delete_history.json");

QString day(int back)
{
    return kToday.addDays(-back).toString("yyyy-MM-dd");
}

// A measurement record as the server sends it.
QVariantMap screenRecord(const QString& id, const QString& when, const QString& weight, const QString& fat = "22.5",
                   const QString& birthday = "1990-04-02", const QString& scaleType = "2")
{
    return {{"data_id", id},       {"local_updated_at", when}, {"bmr", "152"},      {"subfat", "18.1"},
            {"weight", weight},    {"bmi", "22.3"},            {"bodyfat", fat},    {"visfat", "6"},
            {"water", "55.2"},     {"bodyage", "33"},          {"muscle", "40.2"},  {"bone", "26"},
            {"scale_type", scaleType}, {"height", "172"},      {"birthday", birthday}, {"gender", "1"},
            {"category_type", "0"}, {"score", "86"},           {"waistline", "80"}, {"hip", "95"},
            {"resistance", "480"}, {"second_resistance", "0"}, {"body_shape", "4"}, {"fat_free_weight", "0"},
            {"protein", "0"},      {"sinew", "0"}};
}

class HistoryScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Clock::setFixed(QDateTime(kToday, QTime(9, 0)));
        QuenvarDB().createDataBase();
        U::SaveCurrentUser(QVariantMap{{"id", "1"}, {"serverID", "5"}, {"usertype", "0"}});
        U::SaveCurrentUserInfo(QVariantMap{{"id", "1"}, {"serverID", "5"}, {"usertype", "0"}, {"account_name", "小明"}});
        AppDelegate::sharedAppDelegate()->setGloablTextColor(QColor(8, 152, 255));
        AppSettings::set("api", server.apiBase());
        // Twelve days back from today, every other day; today has two measurements.
        for (int i = 0; i < 12; ++i)
            allDays << day(2 * i);
        server.on("GET", kPagePath, [this](const RecordedRequest& request) { return pageFrom(request.field("current_date")); });
        server.on("PUT", kDeletePath, ScriptedReply::envelope(20000, QVariantMap()));
    }
    void TearDown() override
    {
        window.reset();
        TestUi::settle();
        ScreenProfile::setHeight(568);
        Reachability::shared()->setForced(true);
        Clock::reset();
    }

    // Up to ten of the server's days on or before `from`.
    ScriptedReply pageFrom(const QString& from)
    {
        QVariantList groups;
        for (const QString& d : allDays) {
            if (d > from || groups.size() == 10)
                continue;
            QVariantList group{d};
            if (d == day(0))
                group << screenRecord("102", d + " 21:30:00", "61.8") << screenRecord("101", d + " 08:00:00", "62.5");
            else
                group << screenRecord(QString::number(200 + groups.size()), d + " 07:15:00", "63.0");
            groups << QVariant(group);
        }
        return ScriptedReply::envelope(20000, QVariantMap{{"data_nums", groups.size()}, {"measurements", groups}});
    }

    HistoryViewController* open(const QString& userId = "5", int height = 568, std::optional<QString> type = std::nullopt)
    {
        ScreenProfile::setHeight(height);
        window = std::make_unique<Window>();
        auto* opener = new QuenvarBaseViewController;
        navigation = new QuenvarBaseUINavigationController(opener);
        window->setRootViewController(navigation);
        window->show();
        TestUi::settle();
        screen = new HistoryViewController;
        screen->setTotalArrayDayss(allDays);
        screen->setUserId(userId);
        screen->setType(type);
        navigation->pushViewController(screen, false);
        TestUi::settle();
        return screen;
    }

    bool waitForPanel()
    {
        return QTest::qWaitFor([this] { return !TestUi::text(TestUi::findWidget(screen, "weightTitle")).isEmpty(); }, 5000);
    }

    QString shown(const char* name) const { return TestUi::text(TestUi::findWidget(screen, QLatin1String(name))); }

    QVariantMap cache() const { return HistoryCacheFiles::days("Default_HaveHistoryMeasurement5"); }

    // The strongest colour of an indicator icon's visible pixels: about 0 for a grey icon.
    int iconSaturation(const QString& name) const
    {
        const QImage image = TestUi::find<ImageView>(screen, name)->image().convertToFormat(QImage::Format_ARGB32);
        int most = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.alpha() > 128)
                    most = std::max(most, c.hsvSaturation());
            }
        }
        return most;
    }

    QStringList allDays;
    TestHttpServer server;
    std::unique_ptr<Window> window;
    QPointer<QuenvarBaseUINavigationController> navigation;
    QPointer<HistoryViewController> screen;
};

TEST_F(HistoryScreenTest, OpensTenDaysDownloadsTheNewestPageAndShowsItsFirstMeasurement)
{
    open();
    ASSERT_TRUE(waitForPanel());
    EXPECT_EQ(server.requests().first().field("current_date"), day(0));
    EXPECT_EQ(server.requests().first().field("user_id"), "5");
    EXPECT_EQ(screen->listedDays().size(), 10);
    EXPECT_EQ(screen->openedDay(), 0);
    EXPECT_EQ(shown("weightTitle"), "61.8kg");
    EXPECT_EQ(shown("timeLabel"), "21:30:00");
    EXPECT_EQ(shown("basalMetabolismTitle"), "1520kcal");
    EXPECT_TRUE(screen->entryButton(1)->isVisible()) << "today's second measurement has its point";
    EXPECT_TRUE(UserDefaults::standard().boolForKey("historyDataHaveDownload5"));
    EXPECT_EQ(cache().value(day(0)).toList().size(), 2);
    EXPECT_EQ(TestUi::text(TestUi::findWidget(screen, "yearLabel")), "2026年");
}

// The backdrop is the bundled background picture's one colour, under the whole screen at either
// height, with nothing decoded for it.
TEST_F(HistoryScreenTest, TheBackdropHasTheBackgroundPicturesColourUnderTheWholeScreen)
{
    const QImage picture = ImageLibrary::imageNamed("history_BackView.png").convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(ImageLibrary::isPlaceholder(picture));
    for (int height : {568, 480}) {
        open("5", height);
        ASSERT_TRUE(waitForPanel());
        QWidget* backdrop = TestUi::findWidget(screen, "background");
        ASSERT_NE(backdrop, nullptr);
        EXPECT_EQ(backdrop->geometry(), QRect(0, 0, 320, height - 64)) << height;
        const QImage shown = backdrop->grab().toImage();
        for (const QPoint& at : {QPoint(0, 0), QPoint(160, height / 2 - 32), QPoint(319, height - 65)})
            EXPECT_EQ(shown.pixelColor(at), picture.pixelColor(std::min(at.x(), 319), std::min(at.y(), 503)))
                << height << " at " << at.x() << "," << at.y();
        window.reset();
        TestUi::settle();
    }
}

// The year over the timeline is that of the day at its top, not today's: in the first days of a
// new year, last year's days are listed under last year, also while the opened day shows nothing.
TEST_F(HistoryScreenTest, TheYearIsThatOfTheTopDayInView)
{
    Clock::setFixed(QDateTime(QDate(2027, 1, 3), QTime(9, 0)));
    // The newest day's page comes without its measurements.
    server.on("GET", kPagePath, [this](const RecordedRequest&) {
        QVariantList groups;
        for (const QString& d : allDays.mid(0, 10))
            groups << QVariant(QVariantList{d});
        return ScriptedReply::envelope(20000, QVariantMap{{"data_nums", groups.size()}, {"measurements", groups}});
    });
    open();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !screen->listedDays().isEmpty(); }, 5000));
    TestUi::settle();
    EXPECT_EQ(TestUi::text(TestUi::findWidget(screen, "yearLabel")), "2026年");
}

TEST_F(HistoryScreenTest, TappingAPointShowsThatMeasurementAndTappingADayOpensIt)
{
    open();
    ASSERT_TRUE(waitForPanel());
    ASSERT_TRUE(TestUi::tap(screen->entryButton(1)));
    EXPECT_EQ(screen->selectedEntry(), 1);
    EXPECT_EQ(shown("weightTitle"), "62.5kg");
    EXPECT_EQ(shown("timeLabel"), "08:00:00");
    EXPECT_GT(screen->entryButton(1)->height(), screen->entryButton(0)->height()) << "the selected point is the large one";

    ASSERT_TRUE(TestUi::tap(screen->dayButton(2)));
    EXPECT_EQ(screen->openedDay(), 2);
    EXPECT_EQ(shown("weightTitle"), "63.0kg");
    EXPECT_EQ(shown("timeLabel"), "07:15:00");
}

TEST_F(HistoryScreenTest, DraggingToTheEndListsTheRestAndDownloadsTheirPage)
{
    open();
    ASSERT_TRUE(waitForPanel());
    ScrollView* timeline = screen->timeline();
    // Dragged until the end of the list asks for the next page.
    for (int i = 0; i < 4 && server.requests().size() < 2; ++i) {
        TestUi::drag(timeline, QPoint(60, timeline->height() - 20), QPoint(60, 20), 10, 16);
        server.waitForRequests(2, 1000);
    }
    ASSERT_TRUE(server.waitForRequests(2));
    EXPECT_EQ(server.lastRequest().field("current_date"), day(20)) << "the first appended day";
    ASSERT_TRUE(QTest::qWaitFor([this] { return screen->listedDays().size() == 12; }, 20000));
    // The days of that page come with its reply.
    EXPECT_TRUE(QTest::qWaitFor([this] { return screen->days().contains(day(22)); }, 20000));
}

// A year of days listed ten at a time. Each day has its own weight, so the panel tells which day
// it shows.
class HistoryYearOfDaysTest : public HistoryScreenTest
{
protected:
    void SetUp() override
    {
        HistoryScreenTest::SetUp();
        // Every third day back over nine months: the listed days reach last year after six pages.
        allDays.clear();
        for (int i = 0; i < 90; ++i)
            allDays << day(3 * i);
        server.on("GET", kPagePath, [this](const RecordedRequest& request) {
            ++pagesAsked;
            if (failPages)
                return ScriptedReply::envelope(40001, QVariant(), "服务器内部消息");
            const QString from = request.field("current_date");
            QVariantList groups;
            for (const QString& d : allDays) {
                if (d > from || groups.size() == 10)
                    continue;
                groups << QVariant(QVariantList{d, screenRecord(QString::number(300 + groups.size()), d + " 07:15:00",
                                                                weightOf(d))});
            }
            return ScriptedReply::envelope(20000, QVariantMap{{"data_nums", groups.size()}, {"measurements", groups}});
        });
    }

    static QString weightOf(const QString& d)
    {
        return QString::number(60.0 + QDate::fromString(d, "yyyy-MM-dd").daysTo(kToday) % 97 / 10.0, 'f', 1);
    }

    // The timeline's part a user sees: its rectangle in the content.
    QRectF inView() const
    {
        ScrollView* timeline = screen->timeline();
        return QRectF(timeline->contentOffset(), QSizeF(timeline->size()));
    }

    // The listed days whose point or date shows in the timeline, top first.
    QStringList daysInView() const
    {
        QList<QPair<int, QString>> shown;
        for (Button* point : screen->timeline()->contentView()->findChildren<Button*>()) {
            if (!point->isVisible() || !point->objectName().startsWith("day_"))
                continue;
            const QRect frame = point->geometry();
            if (frame.bottom() + 1 > inView().top() && frame.top() < inView().bottom())
                shown << qMakePair(frame.top(), point->objectName().mid(4));
        }
        std::sort(shown.begin(), shown.end());
        QStringList days;
        for (const auto& [top, d] : shown)
            days << d;
        return days;
    }

    // Drags the timeline up until a drag ends at its end and asks for the next page.
    bool dragPastTheEnd()
    {
        ScrollView* timeline = screen->timeline();
        const int asked = pagesAsked;
        for (int i = 0; i < 12 && pagesAsked == asked; ++i) {
            TestUi::drag(timeline, QPoint(60, timeline->height() - 20), QPoint(60, 20), 10, 16);
            QTest::qWaitFor([&] { return pagesAsked > asked || (!timeline->isDragging() && !timeline->isDecelerating()); },
                            5000);
        }
        return pagesAsked > asked;
    }

    int pagesAsked = 0;
    bool failPages = false;
};

// A drag past the listed days adds ten more below them: the timeline stays where the drag left it,
// the day the user tapped stays open in the panel, and the year over the timeline is that of the
// days in view, last year's once they are reached.
TEST_F(HistoryYearOfDaysTest, FurtherDaysJoinBelowWithoutMovingTheTimelineOrTheOpenedDay)
{
    for (int height : {568, 480}) {
        SCOPED_TRACE(height);
        UserDefaults::standard().removeObjectForKey("historyDataHaveDownload5");
        open("5", height);
        ASSERT_TRUE(waitForPanel());
        ASSERT_TRUE(TestUi::tap(screen->dayButton(2)));
        const QString tapped = allDays.at(2);
        EXPECT_EQ(shown("weightTitle"), weightOf(tapped) + "kg");

        for (int page = 1; page <= 7; ++page) {
            SCOPED_TRACE(page);
            ASSERT_TRUE(dragPastTheEnd());
            ASSERT_TRUE(QTest::qWaitFor([&] { return screen->listedDays().size() == 10 * (page + 1); }, 20000));
            ScrollView* timeline = screen->timeline();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !timeline->isDragging() && !timeline->isDecelerating(); }, 20000));
            TestUi::settle();
            const QStringList seen = daysInView();
            ASSERT_FALSE(seen.isEmpty());
            // The days the drag had reached are still there; the first day is far out of view.
            EXPECT_TRUE(seen.contains(allDays.at(10 * page - 1))) << qPrintable(seen.join(' '));
            if (page > 1)
                EXPECT_FALSE(seen.contains(allDays.at(0))) << qPrintable(seen.join(' '));
            EXPECT_EQ(screen->listedDays().value(screen->openedDay()), tapped);
            EXPECT_EQ(shown("weightTitle"), weightOf(tapped) + "kg") << "the tapped day stays in the panel";
            EXPECT_EQ(TestUi::text(TestUi::findWidget(screen, "yearLabel")), seen.first().left(4) + "年");
        }
        EXPECT_EQ(TestUi::text(TestUi::findWidget(screen, "yearLabel")), "2025年") << "last year's days are in view";
        TestUi::saveScreenshot(window.get(), QString("history_further_days_%1").arg(height));

        // The newly listed days open as any other, and a later page leaves them open.
        const QStringList seen = daysInView();
        const int row = int(screen->listedDays().indexOf(seen.at(seen.size() / 2)));
        ASSERT_TRUE(TestUi::tap(screen->dayButton(row)));
        EXPECT_EQ(shown("weightTitle"), weightOf(screen->listedDays().at(row)) + "kg");
        ASSERT_TRUE(dragPastTheEnd());
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen->listedDays().size() == 90; }, 20000));
        EXPECT_EQ(screen->openedDay(), row);
        EXPECT_EQ(shown("weightTitle"), weightOf(screen->listedDays().at(row)) + "kg");
        EXPECT_LT(screen->madeDayRows(), 70) << "of 90 days dragged through, rows far out of view are handed on";
        window.reset();
        TestUi::settle();
    }
}

// A page that fails lists nothing more and moves nothing; the next drag asks again.
TEST_F(HistoryYearOfDaysTest, AFailedPageListsNothingAndTheNextDragAsksAgain)
{
    open("5", 480);
    ASSERT_TRUE(waitForPanel());
    failPages = true;
    ASSERT_TRUE(dragPastTheEnd());
    ASSERT_TRUE(QTest::qWaitFor([] { return TestUi::shownAlert() != nullptr; }, 20000));
    EXPECT_EQ(TestUi::shownAlert()->message(), Localizable::text("badNetWork"));
    TestUi::answerAlert(0);
    EXPECT_EQ(screen->listedDays().size(), 10);
    EXPECT_EQ(screen->openedDay(), 0);
    EXPECT_FALSE(daysInView().contains(allDays.at(0))) << "the timeline stays at its end";

    failPages = false;
    ASSERT_TRUE(dragPastTheEnd());
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->listedDays().size() == 20; }, 20000));
    EXPECT_EQ(screen->listedDays().mid(10), allDays.mid(10, 10));
    EXPECT_TRUE(screen->days().contains(allDays.at(19)));
    // The cache holds the new page's days beside the first page's.
    EXPECT_TRUE(QTest::qWaitFor([&] { return cache().contains(allDays.at(19)); }, 20000));
    EXPECT_EQ(cache().value(allDays.at(19)).toList().value(0).toStringList().value(4), weightOf(allDays.at(19)));
    EXPECT_TRUE(cache().contains(allDays.at(0)));
}

// The year over the timeline is that of the first day any of which shows: a timeline at rest
// with a new year's only day just above its top edge shows last year's.
TEST_F(HistoryScreenTest, TheYearLeavesADayOnceItIsOutOfView)
{
    Clock::setFixed(QDateTime(QDate(2027, 1, 2), QTime(9, 0)));
    allDays = {"2027-01-01"};
    for (int i = 0; i < 12; ++i)
        allDays << QDate(2026, 12, 30).addDays(-i).toString("yyyy-MM-dd");
    server.on("GET", kPagePath, [this](const RecordedRequest&) {
        QVariantList groups;
        // Four weighings a day: the opened day's points make the timeline longer than its view.
        for (const QString& d : allDays.mid(0, 10)) {
            QVariantList group{d};
            for (const char* time : {" 21:00:00", " 18:00:00", " 12:00:00", " 07:00:00"})
                group << screenRecord("5", d + time, "63.0");
            groups << QVariant(group);
        }
        return ScriptedReply::envelope(20000, QVariantMap{{"data_nums", groups.size()}, {"measurements", groups}});
    });
    open();
    ASSERT_TRUE(waitForPanel());
    ASSERT_TRUE(TestUi::tap(screen->dayButton(3)));
    ScrollView* timeline = screen->timeline();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !timeline->isDecelerating(); }, 5000));
    struct Case {
        double offset;
        const char* year;
    };
    // The new year's day stands from 10 to 40; the timeline rests with a date whole or gone.
    for (const Case& c : {Case{0, "2027年"}, Case{39, "2027年"}, Case{40, "2026年"}, Case{80, "2026年"}, Case{0, "2027年"}}) {
        timeline->setContentOffset(QPointF(0, c.offset));
        EXPECT_EQ(TestUi::text(TestUi::findWidget(screen, "yearLabel")), c.year) << c.offset;
    }
}

// A drag of the timeline that stops part way through a row leaves no date cut in two under the
// year label: the timeline settles with the date whole or out of sight.
TEST_F(HistoryScreenTest, TheTimelineNeverRestsWithADateCutUnderTheYearLabel)
{
    for (int height : {568, 480}) {
        SCOPED_TRACE(height);
        open("5", height);
        ASSERT_TRUE(waitForPanel());
        ScrollView* timeline = screen->timeline();
        const QWidget* year = TestUi::findWidget(screen, "yearLabel");
        for (int distance : {25, 12, 33}) {
            SCOPED_TRACE(distance);
            TestUi::drag(timeline, QPoint(60, 200), QPoint(60, 200 - distance), 10, 16);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !timeline->isDragging() && !timeline->isDecelerating(); }, 20000));
            TestUi::settle();
            const int edge = timeline->mapTo(screen, QPoint(0, 0)).y();
            int shown = 0;
            for (const QLabel* date : timeline->contentView()->findChildren<QLabel*>()) {
                if (!date->isVisible())
                    continue;
                const int top = date->mapTo(screen, QPoint(0, 0)).y();
                const int bottom = top + date->height();
                EXPECT_FALSE(top < edge && bottom > edge) << qPrintable(date->text()) << " cut at the top edge";
                shown += top >= edge ? 1 : 0;
            }
            EXPECT_GE(shown, 5);
            EXPECT_LT(year->geometry().bottom(), edge) << "the year label stands above the timeline";
        }
        TestUi::saveScreenshot(window.get(), QString("history_timeline_dragged_%1").arg(height));
        window.reset();
        TestUi::settle();
    }
}

TEST_F(HistoryScreenTest, DeletingOnTheServerRemovesTheMeasurementEverywhere)
{
    open();
    ASSERT_TRUE(waitForPanel());
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(screen, "deleteButton")));
    ASSERT_NE(TestUi::shownAlert(), nullptr);
    EXPECT_EQ(TestUi::shownAlert()->message(), Localizable::text("HistoryViewController_doDelete"));
    TestUi::answerAlert(1);
    ASSERT_TRUE(server.waitForRequests(2));
    EXPECT_EQ(server.lastRequest().field("measurement_id"), "102");
    ASSERT_TRUE(QTest::qWaitFor([this] { return cache().value(day(0)).toList().size() == 1; }, 20000));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !screen->isUpdatingAfterDeletion(); }, 20000));
    EXPECT_EQ(shown("weightTitle"), "62.5kg") << "the day's other measurement is shown";
    EXPECT_EQ(UserDefaults::standard().stringForKey("HaveGetTheLastMeasurement"), "0");

    // The day's last measurement takes the day off the timeline.
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(screen, "deleteButton")));
    TestUi::answerAlert(1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !cache().contains(day(0)); }, 20000));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !screen->isUpdatingAfterDeletion(); }, 20000));
    EXPECT_EQ(screen->listedDays().first(), day(2));
    EXPECT_FALSE(screen->days().contains(day(0)));
}

TEST_F(HistoryScreenTest, LeavingDuringAServerDeletionStillDeletesOnThePhone)
{
    DBUser().saveUserInfo({{"serverID", "5"}, {"nick_name", "小明"}}, 0);
    const QString ownerId = DBUser().findWithServerId("5").value("id").toString();
    DBData().saveUserData({{"date", day(0) + " 21:30:00"}, {"weight", "61.8"}, {"serverID", "102"}, {"userid", ownerId}},
                          ownerId);
    DBData().saveUserData({{"date", day(0) + " 08:00:00"}, {"weight", "62.5"}, {"serverID", "101"}, {"userid", ownerId}},
                          ownerId);
    server.on("PUT", kDeletePath, ScriptedReply::envelope(20000, QVariantMap()).after(400));
    open();
    ASSERT_TRUE(waitForPanel());
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(screen, "deleteButton")));
    TestUi::answerAlert(1);
    ASSERT_TRUE(server.waitForRequests(2));
    navigation->popViewController(false);
    TestUi::settle();
    ASSERT_TRUE(screen.isNull()) << "the screen has gone before the answer";

    ASSERT_TRUE(QTest::qWaitFor([this] { return cache().value(day(0)).toList().size() == 1; }, 20000));
    EXPECT_EQ(cache().value(day(0)).toList().first().toStringList().value(0), "101");
    EXPECT_EQ(UserDefaults::standard().stringForKey("HaveGetTheLastMeasurement"), "0");
    EXPECT_EQ(DBData().findTheLastData(ownerId, 1).value("date"), day(0) + " 08:00:00") << "the newest row went";
}

TEST_F(HistoryScreenTest, ADeletionChangesTheDayItWasConfirmedOnWhicheverDayIsOpenThen)
{
    open();
    ASSERT_TRUE(waitForPanel());
    // Today's newest measurement is deleted; another day is opened before the timeline follows.
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(screen, "deleteButton")));
    TestUi::answerAlert(1);
    bool otherDayOpened = false;
    // Looked at after every pass of the event loop: the day opens in the moment the deletion
    // lands, however long a busy machine takes over a wait.
    ASSERT_TRUE(TestUi::waitEachPass([&] {
        if (cache().value(day(0)).toList().size() != 1)
            return false;
        if (!otherDayOpened)
            otherDayOpened = TestUi::tap(screen->dayButton(2));
        return true;
    }, 20000));
    ASSERT_TRUE(screen->isUpdatingAfterDeletion()) << "the day was opened within the half second";
    ASSERT_TRUE(QTest::qWaitFor([this] { return !screen->isUpdatingAfterDeletion(); }, 20000));
    EXPECT_EQ(screen->listedDays().value(screen->openedDay()), day(4));
    EXPECT_EQ(shown("weightTitle"), "63.0kg");
    EXPECT_EQ(cache().value(day(4)).toList().size(), 1) << "the day opened meanwhile is untouched";
    EXPECT_EQ(cache().value(day(0)).toList().first().toStringList().value(0), "101");

    // The only measurement of that day goes while the next day is opened: the day leaves the
    // timeline and the day opened meanwhile stays open.
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(screen, "deleteButton")));
    TestUi::answerAlert(1);
    otherDayOpened = false;
    ASSERT_TRUE(TestUi::waitEachPass([&] {
        if (cache().contains(day(4)))
            return false;
        if (!otherDayOpened)
            otherDayOpened = TestUi::tap(screen->dayButton(3));
        return true;
    }, 20000));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !screen->isUpdatingAfterDeletion(); }, 20000));
    EXPECT_FALSE(screen->listedDays().contains(day(4)));
    EXPECT_TRUE(screen->listedDays().contains(day(2)));
    EXPECT_EQ(screen->listedDays().value(screen->openedDay()), day(6));
    EXPECT_TRUE(cache().contains(day(6)));
}

TEST_F(HistoryScreenTest, ADayWithoutMeasurementsShowsNoneAndOffersNoDeletion)
{
    // The opener lists a day that no page brings (deleted from another phone since).
    server.on("GET", kPagePath, [this](const RecordedRequest& request) {
        ScriptedReply reply = pageFrom(request.field("current_date"));
        QVariantMap data = Json::parse(reply.body).toMap().value("data").toMap();
        QVariantList groups = data.value("measurements").toList();
        groups.removeAt(1);
        data["measurements"] = groups;
        data["data_nums"] = groups.size();
        return ScriptedReply::envelope(20000, data);
    });
    for (int height : {568, 480}) {
        SCOPED_TRACE(height);
        UserDefaults::standard().removeObjectForKey("historyDataHaveDownload5");
        open("5", height);
        ASSERT_TRUE(waitForPanel());
        ASSERT_TRUE(TestUi::tap(screen->dayButton(1)));
        EXPECT_EQ(screen->openedDay(), 1);
        EXPECT_TRUE(TestUi::findWidget(screen, "temporarilyNoDataLabel")->isVisible());
        EXPECT_FALSE(TestUi::findWidget(screen, "deleteButton")->isVisible());
        EXPECT_FALSE(TestUi::findWidget(screen, "weightTitle")->isVisible()) << "nothing of today stays on show";
        EXPECT_FALSE(TestUi::findWidget(screen, "timeLabel")->isVisible());
        TestUi::saveScreenshot(window.get(), QStringLiteral("history_day_without_measurements_%1").arg(height));

        ASSERT_TRUE(TestUi::tap(screen->dayButton(2)));
        EXPECT_TRUE(TestUi::findWidget(screen, "deleteButton")->isVisible());
        EXPECT_EQ(shown("weightTitle"), "63.0kg");
        EXPECT_EQ(shown("timeLabel"), "07:15:00");
        EXPECT_FALSE(TestUi::findWidget(screen, "temporarilyNoDataLabel")->isVisible());
        window.reset();
        TestUi::settle();
    }
}

TEST_F(HistoryScreenTest, RowsAChildsAgeLeavesUnjudgedShowNoValueInGrey)
{
    allDays = {day(0)};
    // A child of 8 on a scale with every row.
    server.on("GET", kPagePath,
              ScriptedReply::envelope(20000, QVariantMap{{"data_nums", 1},
                                                         {"measurements", QVariantList{QVariant(QVariantList{
                                                              day(0), screenRecord("7", day(0) + " 09:00:00", "30.0", "15",
                                                                                   "2018-01-01", "2")})}}}));
    open();
    ASSERT_TRUE(waitForPanel());
    const QColor grey(180, 180, 181);
    for (const char* stem : {"bodyFat", "subcutaneousFat", "bodyMoisture", "basalMetabolism", "bodyType", "toFatWeight",
                             "visceralFat", "bodyAge", "skeletalMuscle", "boneMass", "protein", "muscleMass"}) {
        SCOPED_TRACE(stem);
        auto* value = TestUi::find<QLabel>(screen, QString::fromLatin1(stem) + "Title");
        auto* name = TestUi::find<QLabel>(screen, QString::fromLatin1(stem) + "Label");
        EXPECT_EQ(value->text(), "--");
        EXPECT_EQ(value->palette().color(QPalette::WindowText), grey);
        EXPECT_EQ(name->palette().color(QPalette::WindowText), grey);
        EXPECT_LT(iconSaturation(QString::fromLatin1(stem) + "View"), 16) << "a grey icon";
    }
    // Weight and BMI stay judged and bright.
    EXPECT_EQ(shown("weightTitle"), "30.0kg");
    EXPECT_EQ(shown("BMITitle"), "22.3");
    EXPECT_EQ(TestUi::find<QLabel>(screen, "BMILabel")->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_GT(iconSaturation("BMIView"), 100) << "an icon in the theme colour";
}

TEST_F(HistoryScreenTest, APhoneOnlyMeasurementIsDeletedOfflineWithoutTheServer)
{
    UserDefaults::standard().setBool(true, "historyDataHaveDownload5");
    QStringList local = {"0", day(0) + " 10:00:00", "152", "18", "64.0", "22", "21", "6", "55", "33", "40", "26", "2",
                         "172", "1990-04-02", "1", "0", "80", "80", "95", "480", "0", "4", "0", "0", "0"};
    HistoryCacheFiles::setDays(QVariantMap{{day(0), QVariantList{QVariant(local)}}}, "Default_HaveHistoryMeasurement5");
    Reachability::shared()->setForced(false);
    open();
    ASSERT_TRUE(waitForPanel());
    EXPECT_EQ(shown("weightTitle"), "64.0kg");
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(screen, "deleteButton")));
    TestUi::answerAlert(1);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !cache().contains(day(0)); }, 20000));
    EXPECT_TRUE(server.requests().isEmpty()) << "the server never heard of it";
}

TEST_F(HistoryScreenTest, AFailedDeletionShowsTheAppsOwnTextAndKeepsTheMeasurement)
{
    server.on("PUT", kDeletePath, ScriptedReply::envelope(40001, QVariant(), "服务器内部消息"));
    open();
    ASSERT_TRUE(waitForPanel());
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(screen, "deleteButton")));
    TestUi::answerAlert(1);
    ASSERT_TRUE(QTest::qWaitFor([] { return TestUi::shownAlert() != nullptr; }, 20000));
    EXPECT_EQ(TestUi::shownAlert()->message(), Localizable::text("badNetWork"));
    QTest::qWait(600);
    EXPECT_EQ(cache().value(day(0)).toList().size(), 2);
}

TEST_F(HistoryScreenTest, AConfirmedRefreshKeepsOnlyTheNewPagesDaysAndThePhoneOnlyOnes)
{
    UserDefaults::standard().setBool(true, "historyDataHaveDownload5");
    const QStringList local = {"0", day(40) + " 10:00:00", "152", "18", "64.0", "22", "21", "6", "55", "33", "40", "26",
                               "2", "172", "1990-04-02", "1", "0", "80", "80", "95", "480", "0", "4", "0", "0", "0"};
    QStringList stale = local;
    stale[0] = "77";
    stale[1] = day(50) + " 10:00:00";
    HistoryCacheFiles::setDays(
        QVariantMap{{day(40), QVariantList{QVariant(local)}}, {day(50), QVariantList{QVariant(stale)}}},
        "Default_HaveHistoryMeasurement5");
    open();
    ASSERT_TRUE(waitForPanel());
    EXPECT_TRUE(server.requests().isEmpty()) << "the trusted cache is listed";
    EXPECT_EQ(screen->listedDays(), QStringList({day(40), day(50)}));

    auto* refresh = qobject_cast<Button*>(screen->navigationItem()->rightBarButtonItem()->customView());
    ASSERT_TRUE(TestUi::tap(refresh));
    ASSERT_NE(TestUi::shownAlert(), nullptr);
    EXPECT_EQ(TestUi::shownAlert()->message(), QStringLiteral("是否重新加载历史数据？"));
    TestUi::answerAlert(1);
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_EQ(server.lastRequest().field("current_date"), day(0));
    ASSERT_TRUE(QTest::qWaitFor([this] { return screen->listedDays().size() == 11; }, 20000));
    EXPECT_FALSE(cache().contains(day(50))) << "a day the server no longer has goes";
    EXPECT_TRUE(cache().contains(day(40))) << "a measurement on this phone alone stays";
    EXPECT_EQ(screen->listedDays().first(), day(0));
}

TEST_F(HistoryScreenTest, ATrustedCacheOpensWithoutTheServer)
{
    open();
    ASSERT_TRUE(waitForPanel());
    window.reset();
    TestUi::settle();
    const int asked = int(server.requests().size());
    open();
    ASSERT_TRUE(waitForPanel());
    EXPECT_EQ(server.requests().size(), asked);
    EXPECT_EQ(screen->listedDays().size(), 10);
    EXPECT_EQ(shown("weightTitle"), "61.8kg");
}

TEST_F(HistoryScreenTest, ACacheAnOlderVersionKeptInThePreferencesOpensAfterTheUpdate)
{
    const QStringList kept = {"0", day(4) + " 10:00:00", "152", "18", "64.7", "22", "21", "6", "55", "33", "40", "26",
                              "2", "172", "1990-04-02", "1", "0", "80", "80", "95", "480", "0", "4", "0", "0", "0"};
    UserDefaults::standard().setBool(true, "historyDataHaveDownload5");
    UserDefaults::standard().setObject(QVariantMap{{day(4), QVariantList{QVariant(kept)}}},
                                       "Default_HaveHistoryMeasurement5");
    UserDefaults::standard().synchronize();
    AppHome::setPath(AppHome::path());  // the updated app starts

    open();
    ASSERT_TRUE(waitForPanel());
    EXPECT_TRUE(server.requests().isEmpty()) << "opened from the cache";
    EXPECT_EQ(screen->listedDays(), QStringList{day(4)});
    EXPECT_EQ(shown("weightTitle"), "64.7kg");
    EXPECT_FALSE(UserDefaults::standard().contains("Default_HaveHistoryMeasurement5"));
}

TEST_F(HistoryScreenTest, AnotherPersonsHistoryOffersNoDeleteReportOrRefresh)
{
    open("9", 568, QString("1"));
    ASSERT_TRUE(waitForPanel());
    EXPECT_EQ(server.requests().first().field("user_id"), "9");
    EXPECT_FALSE(TestUi::findWidget(screen, "deleteButton")->isVisible());
    EXPECT_FALSE(TestUi::findWidget(screen, "analysisReportButton")->isVisible());
    EXPECT_EQ(screen->navigationItem()->rightBarButtonItem(), nullptr);
}

TEST_F(HistoryScreenTest, TheReportOpensForAnAdultAndIsRefusedForAChild)
{
    allDays = {day(0)};
    server.on("GET", kPagePath,
              ScriptedReply::envelope(20000, QVariantMap{{"data_nums", 1},
                                                         {"measurements", QVariantList{QVariant(QVariantList{
                                                              day(0), screenRecord("7", day(0) + " 09:00:00", "30.0", "15", "2018-01-01"),
                                                              screenRecord("8", day(0) + " 08:00:00", "62.0")})}}}));
    open();
    ASSERT_TRUE(waitForPanel());
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(screen, "analysisReportButton")));
    ASSERT_NE(TestUi::shownAlert(), nullptr);
    EXPECT_EQ(TestUi::shownAlert()->message(), QStringLiteral("测量用户年龄小于10岁，暂不提供查看分析报告。"));
    TestUi::answerAlert(0);
    ASSERT_TRUE(TestUi::tap(screen->entryButton(1)));
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(screen, "analysisReportButton")));
    TestUi::settle();
    EXPECT_EQ(TestUi::shownAlert(), nullptr);
    EXPECT_STREQ(navigation->topViewController()->metaObject()->className(), "AnalysisReportBaseViewController");
}

TEST_F(HistoryScreenTest, NoDaysShowsTheNoHistoryText)
{
    allDays.clear();
    open();
    ASSERT_TRUE(server.waitForRequests(1));
    ASSERT_TRUE(QTest::qWaitFor([this] { return TestUi::findWidget(screen, "temporarilyNoDataLabel")->isVisible(); }, 20000));
}

// Pictures over several people and scales, on both heights.
TEST_F(HistoryScreenTest, Pictures)
{
    struct Case {
        const char* name;
        QVariantMap first;
    };
    const Case cases[] = {
        {"adult_scale2", screenRecord("1", day(0) + " 08:00:00", "62.5")},
        {"adult_scale3", screenRecord("1", day(0) + " 08:00:00", "70.2", "26.0", "1980-01-01", "3")},
        {"child", screenRecord("1", day(0) + " 08:00:00", "30.0", "15", "2018-01-01")},
        {"no_composition", screenRecord("1", day(0) + " 08:00:00", "65.0", "0")},
    };
    for (const Case& c : cases) {
        for (int height : {568, 480}) {
            server.on("GET", kPagePath, [&](const RecordedRequest& request) {
                ScriptedReply reply = pageFrom(request.field("current_date"));
                QVariantMap data = Json::parse(reply.body).toMap().value("data").toMap();
                QVariantList groups = data.value("measurements").toList();
                QVariantList today = groups.first().toList();
                today[1] = c.first;
                groups[0] = today;
                data["measurements"] = groups;
                return ScriptedReply::envelope(20000, data);
            });
            UserDefaults::standard().removeObjectForKey("historyDataHaveDownload5");
            open("5", height);
            ASSERT_TRUE(waitForPanel());
            TestUi::settle();
            TestUi::saveScreenshot(window.get(), QString("history_%1_%2").arg(c.name).arg(height));
            window.reset();
            TestUi::settle();
        }
    }
}

} // namespace
