#include "platform/foundation/DiskFlush.h"
#include "system/ReminderSchedule.h"
#include "system/RemindViewController.h"

#include "app/AppDelegate.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/WallClockAlarm.h"
#include "platform/kit/Button.h"
#include "platform/kit/BackdropView.h"
#include "platform/kit/DatePicker.h"
#include "platform/kit/PickerSheet.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/Switch.h"
#include "platform/kit/ViewAnimation.h"
#include "platform/kit/Window.h"
#include "platform/sdk/FreedesktopNotifier.h"
#include "platform/sdk/LocalNotificationCenter.h"
#include "store/SignOutWipe.h"
#include "ui/Localizable.h"
#include "ui/QuenvarBaseUINavigationController.h"

#include "support/PickerTurning.h"
#include "support/QtPrinters.h"
#include "support/ScopedTimeZone.h"
#include "support/Ui.h"

#include <QLabel>
#include <QPointer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <cerrno>
#include <optional>

#include <gtest/gtest.h>

// Counts this test program's waits for the disk.
#include "probes/DiskWaitCount.h"

namespace {

// What is scheduled, as "tag@HH:mm", in schedule order.
QStringList scheduled()
{
    QStringList list;
    for (const LocalNotification& n : LocalNotificationCenter::scheduledLocalNotifications()) {
        const QString tag = n.userInfo.isEmpty() ? QStringLiteral("other") : n.userInfo.firstKey();
        list << tag + QLatin1Char('@') + n.fireDate.time().toString(QStringLiteral("HH:mm"));
    }
    list.sort();
    return list;
}

class RemindPageTest : public ::testing::Test
{
protected:
    void SetUp() override { AppDelegate::sharedAppDelegate()->setNavigationTheme(); }
    void TearDown() override { ScreenProfile::setHeight(568); }

    void open()
    {
        stack = new QuenvarBaseUINavigationController(new QuenvarBaseViewController);
        window.setRootViewController(stack);
        window.show();
        page = new RemindViewController;
        stack->pushViewController(page, false);
        TestUi::settle();
    }
    void flip(int index)
    {
        TestUi::tap(page->remindSwitch(index));
        TestUi::settle();
    }
    void pick(const QTime& time)
    {
        ASSERT_NE(page->datePicker(), nullptr);
        page->datePicker()->setTime(time);
        TestUi::tap(page->sureButton());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !page->timeSheet(); }, 20000)) << "the sheet closes";
    }
    void cancelPicker()
    {
        ASSERT_NE(page->cancelButton(), nullptr);
        TestUi::tap(page->cancelButton());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !page->timeSheet(); }, 20000)) << "the sheet closes";
    }

    Window window;
    QPointer<QuenvarBaseUINavigationController> stack;
    QPointer<RemindViewController> page;
};

TEST_F(RemindPageTest, AFirstVisitShowsTheDefaultsOffAndSchedulesNothing)
{
    open();
    const QStringList defaults = {"07:00", "13:00", "19:00"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(TestUi::text(page->timeLabel(i)), defaults.at(i));
        EXPECT_FALSE(page->remindSwitch(i)->isOn());
        EXPECT_EQ(ViewAnimation::alpha(page->timeLabel(i)), 0.5);
    }
    EXPECT_TRUE(LocalNotificationCenter::scheduledLocalNotifications().isEmpty());
    EXPECT_EQ(page->title(), Localizable::text("RemindViewController_showtine"));
    TestUi::saveScreenshot(&window, "reminders_568");
}

TEST_F(RemindPageTest, TheSmallScreenPlacesTheRowsByItsHeight)
{
    ScreenProfile::setHeight(480);
    window.resize(320, 480);
    UserDefaults::standard().setBool(true, "secondRemindIsOn");
    open();
    EXPECT_EQ(page->timeLabel(0)->parentWidget()->y(), 192);
    TestUi::saveScreenshot(&window, "reminders_480");
}

TEST_F(RemindPageTest, EachActionSchedulesWhatTheTableSays)
{
    open();
    // Switch on: scheduled at its shown time, stored, and the picker opens on it.
    flip(0);
    EXPECT_EQ(scheduled(), QStringList{"remindOne@07:00"});
    EXPECT_TRUE(UserDefaults::standard().boolForKey("firstRemindIsOn"));
    ASSERT_NE(page->timeSheet(), nullptr);
    EXPECT_EQ(page->datePicker()->time(), QTime(7, 0));
    // Cancel in the picker: nothing stored, the reminder stays on at 07:00.
    cancelPicker();
    EXPECT_FALSE(UserDefaults::standard().contains("firstRemindTimeStr"));
    EXPECT_EQ(scheduled(), QStringList{"remindOne@07:00"});

    // Turning the second on schedules it and the first again at 07:00.
    flip(1);
    cancelPicker();
    EXPECT_EQ(scheduled(), (QStringList{"remindOne@07:00", "remindTwo@13:00"}));

    // A tap on the label of the third (off) opens the picker and changes nothing yet.
    TestUi::tap(page->timeLabel(2));
    TestUi::settle();
    EXPECT_EQ(page->tapRemindLabelType(), 2);
    EXPECT_EQ(scheduled().size(), 2);
    // Confirming turns it on with the picked time.
    pick(QTime(21, 30));
    EXPECT_EQ(UserDefaults::standard().stringForKey("thirdRemindTimeStr"), "21:30");
    EXPECT_TRUE(page->remindSwitch(2)->isOn());
    EXPECT_EQ(TestUi::text(page->timeLabel(2)), "21:30");
    EXPECT_EQ(ViewAnimation::alpha(page->timeLabel(2)), 1.0);
    EXPECT_EQ(scheduled(), (QStringList{"remindOne@07:00", "remindThree@21:30", "remindTwo@13:00"}));

    // Switch off: only that one leaves.
    flip(0);
    EXPECT_EQ(page->timeSheet(), nullptr) << "turning off opens no picker";
    EXPECT_FALSE(UserDefaults::standard().boolForKey("firstRemindIsOn"));
    EXPECT_EQ(scheduled(), (QStringList{"remindThree@21:30", "remindTwo@13:00"}));
}

TEST_F(RemindPageTest, RemindersLeaveOtherNotificationsAlone)
{
    LocalNotification other;
    other.alertBody = "bob:在吗";
    other.fireDate = QDateTime(QDate(2030, 1, 1), QTime(8, 0));
    LocalNotificationCenter::scheduleLocalNotification(other);
    open();
    flip(0);
    pick(QTime(6, 45));
    flip(0);
    EXPECT_EQ(scheduled(), QStringList{"other@08:00"}) << "every switch off leaves what others scheduled";
}

TEST_F(RemindPageTest, ConfirmingAnUnchangedTimeSchedulesItOnce)
{
    UserDefaults::standard().setBool(true, "firstRemindIsOn");
    UserDefaults::standard().setBool(true, "secondRemindIsOn");
    ReminderSchedule::apply();
    open();
    TestUi::tap(page->timeLabel(1));
    TestUi::settle();
    pick(QTime(13, 0));
    EXPECT_EQ(scheduled(), (QStringList{"remindOne@07:00", "remindTwo@13:00"}));
}

TEST(ReminderScheduleTest, ANotificationCarriesTheReminderFields)
{
    const LocalNotification n = ReminderSchedule::notificationFor(0, "07:00");
    EXPECT_EQ(n.repeatInterval, LocalNotification::Day);
    EXPECT_TRUE(n.timeZone.isEmpty()) << "wall-clock time";
    EXPECT_EQ(n.fireDate.time(), QTime(7, 0));
    EXPECT_EQ(n.alertBody, Localizable::text("RemindViewController_title"));
    EXPECT_EQ(n.applicationIconBadgeNumber, -1);
    EXPECT_EQ(n.soundName, LocalNotification::defaultSoundName());
    EXPECT_EQ(n.userInfo, (QVariantMap{{"remindOne", "remindOne"}}));
    EXPECT_EQ(ReminderSchedule::notificationFor(2, "19:00").alertBody, Localizable::text("RemindViewController_showtine"));
}

TEST(ReminderScheduleTest, StoredTimesThatThePickerNeverWritesReadAsTheDefault)
{
    for (const char* stored : {"", "7", "25:00", "abc"}) {
        UserDefaults::standard().setObject(QString::fromLatin1(stored), "secondRemindTimeStr");
        EXPECT_EQ(ReminderSchedule::timeText(1), "13:00") << stored;
    }
    UserDefaults::standard().setObject("05:30", "secondRemindTimeStr");
    EXPECT_EQ(ReminderSchedule::timeText(1), "05:30");
}

TEST(ReminderScheduleTest, TheSignOutWipeForgetsTheReminders)
{
    ReminderSchedule::store(0, true, "06:10");
    QuenvarUserDefault::ClearAll();
    EXPECT_FALSE(ReminderSchedule::isOn(0));
    EXPECT_EQ(ReminderSchedule::timeText(0), "07:00");
}

TEST(DailyFiringTest, TimePickedAfterItsClockTimeFirstFiresTomorrowThenDaily)
{
    const LocalNotification n = ReminderSchedule::notificationFor(2, "21:30");
    const QDateTime tenPm(QDate(2026, 3, 10), QTime(22, 0));
    const QDateTime first = LocalNotificationCenter::nextFireDate(n, tenPm);
    EXPECT_EQ(first, QDateTime(QDate(2026, 3, 11), QTime(21, 30)));
    EXPECT_EQ(LocalNotificationCenter::nextFireDate(n, first), QDateTime(QDate(2026, 3, 12), QTime(21, 30)));
    EXPECT_EQ(LocalNotificationCenter::nextFireDate(n, QDateTime(QDate(2026, 3, 10), QTime(21, 29))),
              QDateTime(QDate(2026, 3, 10), QTime(21, 30)));
}

TEST(DailyFiringTest, AfterAZoneChangeItStillFiresAtTheSameClockTime)
{
    ReminderSchedule::store(2, true, "21:30");
    ReminderSchedule::apply();
    {
        ScopedTimeZone berlin("Europe/Berlin");
        AppHome::setPath(AppHome::path());  // read the schedule afresh, as after a restart
        const QList<LocalNotification> list = LocalNotificationCenter::scheduledLocalNotifications();
        ASSERT_EQ(list.size(), 1);
        const QDateTime noon(QDate(2026, 7, 1), QTime(12, 0));
        const QDateTime next = LocalNotificationCenter::nextFireDate(list.first(), noon);
        EXPECT_EQ(next.toLocalTime().time(), QTime(21, 30));
        EXPECT_EQ(next.toLocalTime().date(), QDate(2026, 7, 1));
    }
}

// A desktop that takes notifications or refuses them (no service), as a test sets it.
class RecordingDesktop : public DesktopNotifier
{
public:
    void notify(const QString& title, const QString& body, std::function<void(bool)> done) override
    {
        shown << title + QLatin1Char('|') + body;
        done(takes);
    }
    bool takes = true;
    QStringList shown;
};

class DueReminderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LocalNotificationCenter::setActiveSource([this] { return active; });
        LocalNotificationCenter::setDesktopTitle("智能人体秤");
        LocalNotificationCenter::setDeliveryHandler([this](const LocalNotification& n) { inApp << n.userInfo.firstKey(); });
        ReminderSchedule::store(0, true, "07:00");
        ReminderSchedule::apply();
    }
    // The run ends with the fixture: nothing it set is called after it.
    void TearDown() override
    {
        LocalNotificationCenter::setDeliveryHandler(nullptr);
        LocalNotificationCenter::setActiveSource(nullptr);
        Clock::reset();
    }

    void lookAt(const QDate& day, const QTime& time)
    {
        Clock::setFixed(QDateTime(day, time));
        LocalNotificationCenter::deliverDueNotifications();
    }
    // The app is closed and started again later: the center keeps only what its home holds.
    void restart()
    {
        LocalNotificationCenter::setDeliveryHandler(nullptr);
        AppHome::setPath(AppHome::path());
        LocalNotificationCenter::setDeliveryHandler([this](const LocalNotification& n) { inApp << n.userInfo.firstKey(); });
    }

    bool active = true;
    QStringList inApp;
};

TEST_F(DueReminderTest, ADueReminderIsShownInTheAppOrOnTheDesktop)
{
    auto desktop = std::make_shared<RecordingDesktop>();
    LocalNotificationCenter::setDesktopNotifier(desktop);
    lookAt(QDate(2026, 5, 4), QTime(6, 59, 30));
    lookAt(QDate(2026, 5, 4), QTime(7, 0, 1));
    EXPECT_EQ(inApp, QStringList{"remindOne"}) << "in front: the app's own alert";
    EXPECT_TRUE(desktop->shown.isEmpty());
    EXPECT_EQ(LocalNotificationCenter::scheduledLocalNotifications().size(), 1) << "a daily one stays scheduled";

    // The next day's firing comes while the app is in the background: the desktop shows it, once.
    active = false;
    lookAt(QDate(2026, 5, 5), QTime(7, 0, 5));
    active = true;
    lookAt(QDate(2026, 5, 5), QTime(7, 1));
    EXPECT_EQ(desktop->shown, QStringList{"智能人体秤|" + Localizable::text(ReminderSchedule::reminders().at(0).bodyKey)});
    EXPECT_EQ(inApp.size(), 1);

    // A desktop without the service: the app shows it itself.
    desktop->takes = false;
    active = false;
    lookAt(QDate(2026, 5, 6), QTime(7, 0, 2));
    EXPECT_EQ(desktop->shown.size(), 2);
    EXPECT_EQ(inApp, QStringList({"remindOne", "remindOne"}));

    // No desktop notifier at all: the same.
    LocalNotificationCenter::setDesktopNotifier(nullptr);
    lookAt(QDate(2026, 5, 7), QTime(7, 0, 2));
    EXPECT_EQ(inApp.size(), 3);
}

TEST_F(DueReminderTest, WithoutASessionBusTheDesktopRefusesAndTheAppShowsIt)
{
    LocalNotificationCenter::setDesktopNotifier(
        std::make_shared<FreedesktopNotifier>("智能人体秤", "unix:path=/nonexistent/quenvar-no-bus"));
    active = false;
    lookAt(QDate(2026, 5, 4), QTime(6, 59));
    lookAt(QDate(2026, 5, 4), QTime(7, 0));
    EXPECT_TRUE(QTest::qWaitFor([this] { return !inApp.isEmpty(); }, 5000));
    EXPECT_EQ(inApp, QStringList{"remindOne"});
}

TEST_F(DueReminderTest, AReminderMissedWhileTheAppWasClosedIsShownAtTheNextStart)
{
    lookAt(QDate(2026, 5, 4), QTime(21, 0, 10));
    restart();
    // Closed over two mornings: shown once at the first look of the next run.
    lookAt(QDate(2026, 5, 6), QTime(9, 30));
    EXPECT_EQ(inApp, QStringList{"remindOne"});
    lookAt(QDate(2026, 5, 6), QTime(9, 30, 1));
    EXPECT_EQ(inApp.size(), 1);

    // Closed at 6:59:55 and started at 7:00:30: missed by seconds, still shown.
    lookAt(QDate(2026, 5, 7), QTime(6, 59, 55));
    restart();
    lookAt(QDate(2026, 5, 7), QTime(7, 0, 30));
    EXPECT_EQ(inApp.size(), 2);

    // Shown, then closed and started again the same morning: not shown twice.
    restart();
    lookAt(QDate(2026, 5, 7), QTime(7, 10));
    EXPECT_EQ(inApp.size(), 2);
}

// The schedule or the last look the disk does not give at the next start: a failed read is read
// again; while every read fails the start shows nothing and keeps what it was given to schedule,
// and once the files read the missed reminder shows once and neither file has lost anything.
TEST_F(DueReminderTest, AReminderFileTheDiskFailsToReadIsNeitherLostNorWrittenOver)
{
    const struct {
        const char* file;
        int failedReads;  // below 0: every one
    } cases[] = {
        {"localNotifications.plist", 1},
        {"localNotifications.plist", -1},
        {"localNotificationsLastLook", 1},
        {"localNotificationsLastLook", -1},
    };
    int day = 4;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.failedReads < 0 ? ", every read failing" : ", one failed read"));
        inApp.clear();
        LocalNotificationCenter::cancelLocalNotificationsWithUserInfoTag("later");
        lookAt(QDate(2026, 5, day), QTime(6, 0));
        restart();
        LocalNotification later;
        later.fireDate = QDateTime(QDate(2026, 5, day), QTime(23, 0));
        later.alertBody = QStringLiteral("晚上也称一下");
        later.userInfo = {{"later", "later"}};
        {
            FailingDisk failing = FailingDisk::readsOf(c.file, EIO, c.failedReads);
            lookAt(QDate(2026, 5, day), QTime(8, 0));
            EXPECT_EQ(inApp, c.failedReads < 0 ? QStringList() : QStringList{"remindOne"});
            LocalNotificationCenter::scheduleLocalNotification(later);
            EXPECT_GE(FailingDisk::failedReads(), 1) << "the file was not read";
        }
        lookAt(QDate(2026, 5, day), QTime(8, 1));
        EXPECT_EQ(inApp, QStringList{"remindOne"}) << "shown once";
        restart();
        QStringList kept;
        for (const LocalNotification& n : LocalNotificationCenter::scheduledLocalNotifications())
            kept << n.userInfo.firstKey();
        EXPECT_EQ(kept, (QStringList{"remindOne", "later"}));
        ++day;
    }
}

// The app keeps its last look at every look: keeping it makes nobody wait for the disk, and a
// start after a kill still goes back to it.
TEST_F(DueReminderTest, TheKeptLooksOfARunningAppWaitForNoDisk)
{
    lookAt(QDate(2026, 5, 4), QTime(6, 50));
    // The new store is kept on the disk by the flush thread first: only what follows is counted.
    DiskFlush::finish();
    const long long before = diskWaits();
    for (int half = 1; half <= 10; ++half)
        lookAt(QDate(2026, 5, 4), QTime(6, 50).addSecs(31 * half));
    EXPECT_EQ(diskWaits() - before, 0);
    EXPECT_TRUE(inApp.isEmpty());

    restart();
    lookAt(QDate(2026, 5, 4), QTime(7, 0, 30));
    EXPECT_EQ(inApp, QStringList{"remindOne"}) << "missed between the last kept look and the start";
}

// A running app looks by itself only when something fires: at the next firing of anything
// scheduled, moved by every change of the schedule, and never while nothing will fire.
TEST_F(DueReminderTest, ARunningAppLooksNextAtTheNextFiringOnly)
{
    const QDate day(2026, 5, 4);
    lookAt(day, QTime(6, 50));
    EXPECT_EQ(LocalNotificationCenter::nextLook(), QDateTime(day, QTime(7, 0)));
    lookAt(day, QTime(7, 0, 1));
    EXPECT_EQ(LocalNotificationCenter::nextLook(), QDateTime(day.addDays(1), QTime(7, 0)));

    // A notification for noon, scheduled at eight, comes before tomorrow's reminder.
    Clock::setFixed(QDateTime(day, QTime(8, 0)));
    LocalNotification noon;
    noon.fireDate = QDateTime(day, QTime(12, 0));
    noon.userInfo = {{"noon", "noon"}};
    LocalNotificationCenter::scheduleLocalNotification(noon);
    EXPECT_EQ(LocalNotificationCenter::nextLook(), QDateTime(day, QTime(12, 0)));
    lookAt(day, QTime(12, 0));
    EXPECT_EQ(inApp, QStringList({"remindOne", "noon"}));
    EXPECT_EQ(LocalNotificationCenter::nextLook(), QDateTime(day.addDays(1), QTime(7, 0)));

    // Nothing scheduled, or no run: nothing wakes the app.
    LocalNotificationCenter::cancelAllLocalNotifications();
    EXPECT_FALSE(LocalNotificationCenter::nextLook().isValid());
    ReminderSchedule::apply();
    EXPECT_TRUE(LocalNotificationCenter::nextLook().isValid());
    LocalNotificationCenter::setDeliveryHandler(nullptr);
    EXPECT_FALSE(LocalNotificationCenter::nextLook().isValid());
}

// The center wakes by the wall clock: the reminder is handed over at its minute with no look in
// between, and a notification scheduled for now (a message's) at once.
TEST_F(DueReminderTest, TheAlarmHandsTheReminderOverAtItsMinute)
{
    const QDateTime seven(QDate(2026, 5, 4), QTime(7, 0));
    const qint64 offset = QDateTime::currentDateTime().msecsTo(seven.addMSecs(-1800));
    Clock::setSource([offset] { return QDateTime::currentDateTime().addMSecs(offset); });
    restart();  // at 6:59:58.2, its first look a second later
    ASSERT_TRUE(QTest::qWaitFor([] { return LocalNotificationCenter::nextLook() == QDateTime(QDate(2026, 5, 4), QTime(7, 0)); },
                                5000))
        << "after its first look the app waits for the reminder";
    EXPECT_TRUE(inApp.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !inApp.isEmpty(); }, 10000));
    EXPECT_EQ(inApp, QStringList{"remindOne"});
    EXPECT_GE(Clock::now(), seven);

    LocalNotification message;
    message.fireDate = Clock::now();
    message.userInfo = {{"message", "m1"}};
    LocalNotificationCenter::scheduleLocalNotification(message);
    ASSERT_TRUE(QTest::qWaitFor([this] { return inApp.size() == 2; }, 5000));
    EXPECT_EQ(inApp.last(), "message");
    EXPECT_EQ(LocalNotificationCenter::scheduledLocalNotifications().size(), 1) << "only the reminder stays";
}

// A new zone moves a wall-clock reminder's instant: the app looks again when the system's zone
// file changes, and waits for the reminder's minute in the new zone.
TEST_F(DueReminderTest, ANewTimeZoneMovesTheNextLook)
{
    QTemporaryDir etc;
    const QString zoneFile = etc.filePath("localtime");
    QFile(zoneFile).open(QIODevice::WriteOnly);
    const QString systemZoneFile = WallClockAlarm::zoneFile();
    WallClockAlarm::setZoneFile(zoneFile);
    {
        std::optional<ScopedTimeZone> zone(std::in_place, "Asia/Shanghai");
        // Noon in Shanghai, early morning in Berlin.
        const QDateTime noon(QDate(2026, 5, 4), QTime(12, 0), QTimeZone("Asia/Shanghai"));
        const qint64 offset = QDateTime::currentDateTime().msecsTo(noon);
        Clock::setSource([offset] { return QDateTime::currentDateTime().addMSecs(offset); });
        LocalNotificationCenter::deliverDueNotifications();
        const QDateTime berlinSeven(QDate(2026, 5, 4), QTime(7, 0), QTimeZone("Europe/Berlin"));
        EXPECT_EQ(LocalNotificationCenter::nextLook().toUTC(),
                  QDateTime(QDate(2026, 5, 5), QTime(7, 0), QTimeZone("Asia/Shanghai")).toUTC());

        zone.reset();
        zone.emplace("Europe/Berlin");
        QFile file(zoneFile);
        file.open(QIODevice::WriteOnly);
        file.write("TZif");
        file.close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return LocalNotificationCenter::nextLook().toUTC() == berlinSeven.toUTC(); }, 5000))
            << LocalNotificationCenter::nextLook().toUTC().toString(Qt::ISODate).toStdString();
        EXPECT_TRUE(inApp.isEmpty());
    }
    WallClockAlarm::setZoneFile(systemZoneFile);
}

// A look is kept at every change of the schedule: a reminder set after its minute has passed
// today is not taken for one missed while the app was closed.
TEST_F(DueReminderTest, AReminderSetAfterItsMinuteIsNotShownAtTheNextStart)
{
    lookAt(QDate(2026, 5, 4), QTime(7, 30));
    Clock::setFixed(QDateTime(QDate(2026, 5, 4), QTime(9, 30)));
    ReminderSchedule::store(1, true, "08:00");
    ReminderSchedule::apply();
    restart();
    lookAt(QDate(2026, 5, 4), QTime(10, 0));
    EXPECT_TRUE(inApp.isEmpty());
    lookAt(QDate(2026, 5, 5), QTime(8, 0));
    EXPECT_EQ(inApp, QStringList({"remindOne", "remindTwo"}));
}

TEST(MissedReminderRuleTest, DueOnceWhenAFiringFallsAfterTheLastLookAndByNow)
{
    const LocalNotification daily = ReminderSchedule::notificationFor(0, "07:00");
    LocalNotification once;
    once.fireDate = QDateTime(QDate(2026, 5, 4), QTime(12, 0));
    const auto at = [](int day, int hour, int minute = 0, int second = 0) {
        return QDateTime(QDate(2026, 5, day), QTime(hour, minute, second));
    };
    const struct {
        const char* name;
        const LocalNotification& notification;
        QDateTime lastLook;
        QDateTime now;
        bool due;
    } cases[] = {
        {"daily, looked just before and after", daily, at(4, 6, 59, 59), at(4, 7), true},
        {"daily, last look at the firing itself", daily, at(4, 7), at(4, 7, 30), false},
        {"daily, closed overnight before it", daily, at(3, 22), at(4, 8), true},
        {"daily, closed for a week", daily, at(1, 22), at(8, 8), true},
        {"daily, closed and opened before it", daily, at(4, 6), at(4, 6, 50), false},
        {"daily, first look of the app ever", daily, QDateTime(), at(4, 8), false},
        {"daily, clock put back", daily, at(4, 8), at(4, 6), false},
        {"once, missed while closed", once, at(4, 11), at(5, 9), true},
        {"once, already past at the last look", once, at(4, 13), at(5, 9), false},
        {"once, still to come", once, at(4, 9), at(4, 11, 59, 59), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LocalNotificationCenter::cameDue(c.notification, c.lastLook, c.now), c.due) << c.name;
}

TEST(DueNotificationTest, CancellingByTagKeepsTheRest)
{
    LocalNotification a;
    a.userInfo = {{"remindTwo", "remindTwo"}};
    LocalNotification b;
    b.userInfo = {{"chat", "x"}};
    LocalNotificationCenter::scheduleLocalNotification(a);
    LocalNotificationCenter::scheduleLocalNotification(b);
    LocalNotificationCenter::cancelLocalNotificationsWithUserInfoTag("remindTwo");
    ASSERT_EQ(LocalNotificationCenter::scheduledLocalNotifications().size(), 1);
    EXPECT_EQ(LocalNotificationCenter::scheduledLocalNotifications().first().userInfo, b.userInfo);
}

} // namespace

// The time sheet as a hand uses it: the wheels turned to 08:15 and confirmed, on both screens.
TEST_F(RemindPageTest, TheTimeSheetTakesTheTurnedTime)
{
    for (const int height : {568, 480}) {
        SCOPED_TRACE(height);
        ScreenProfile::setHeight(height);
        window.resize(320, height);
        LocalNotificationCenter::cancelAllLocalNotifications();
        open();
        TestUi::tap(page->timeLabel(0));
        ASSERT_NE(page->timeSheet(), nullptr);
        PickerSheet* sheet = page->timeSheet();
        ASSERT_TRUE(QTest::qWaitFor([&] { return TestUi::isTappable(sheet->doneButton()); }, 20000));
        const auto inWindow = [&](QWidget* v) { return QRect(v->mapTo(&window, QPoint(0, 0)), v->size()); };
        EXPECT_EQ(sheet->backdrop()->geometry(), window.rect()) << "the overlay covers the bars too";
        EXPECT_EQ(sheet->backdrop()->dimColor(), QColor(250, 250, 250, 242));
        EXPECT_EQ(inWindow(sheet->datePicker()).topLeft(), QPoint(0, 120));
        const int buttonsY = int(0.8 * height);
        EXPECT_EQ(inWindow(sheet->cancelButton()), QRect(40, buttonsY, 100, 43));
        EXPECT_EQ(inWindow(sheet->doneButton()), QRect(180, buttonsY, 100, 43));
        EXPECT_TRUE(TestUi::isTappable(sheet->cancelButton()));
        EXPECT_FALSE(sheet->cancelButton()->backgroundImage().isNull()) << "picture buttons";
        EXPECT_FALSE(sheet->doneButton()->backgroundImage().isNull());
        PickerView* wheels = sheet->datePicker()->pickerView();
        PickerTurning::turn(wheels, 1, 0);
        PickerTurning::turn(wheels, 15, 1);
        EXPECT_EQ(sheet->datePicker()->time(), QTime(8, 15));
        TestUi::saveScreenshot(&window, QStringLiteral("reminders_time_sheet_%1").arg(height));
        TestUi::tap(sheet->doneButton());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !page->timeSheet(); }, 20000));
        EXPECT_EQ(TestUi::text(page->timeLabel(0)), "08:15");
        EXPECT_EQ(UserDefaults::standard().stringForKey("firstRemindTimeStr"), "08:15");
        EXPECT_EQ(scheduled(), QStringList{"remindOne@08:15"});
        UserDefaults::standard().removeObjectForKey("firstRemindTimeStr");
        UserDefaults::standard().removeObjectForKey("firstRemindIsOn");
        delete stack;
    }
}

// Cancelling keeps the time; a tap on the overlay beside the picker cancels nothing.
TEST_F(RemindPageTest, CancellingTheTimeSheetKeepsTheTime)
{
    open();
    for (const bool onCover : {false, true}) {
        SCOPED_TRACE(onCover ? "cover" : "button");
        TestUi::tap(page->timeLabel(1));
        ASSERT_NE(page->timeSheet(), nullptr);
        PickerTurning::turn(page->datePicker()->pickerView(), 3, 0);
        if (onCover) {
            BackdropView* cover = page->timeSheet()->backdrop();
            QTest::mouseClick(cover, Qt::LeftButton, Qt::NoModifier, QPoint(160, 40));
            TestUi::settle();
            ASSERT_NE(page->timeSheet(), nullptr) << "only the picker and its buttons answer";
        }
        TestUi::tap(page->cancelButton());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !page->timeSheet(); }, 20000));
        EXPECT_EQ(TestUi::text(page->timeLabel(1)), "13:00");
        EXPECT_FALSE(UserDefaults::standard().contains("secondRemindTimeStr"));
        EXPECT_TRUE(scheduled().isEmpty());
    }
}

// A page that goes while its sheet is open takes the sheet with it; nothing is stored.
TEST_F(RemindPageTest, ASheetLeftOpenGoesWithItsPage)
{
    open();
    TestUi::tap(page->timeLabel(0));
    QPointer<PickerSheet> sheet = page->timeSheet();
    ASSERT_TRUE(sheet);
    delete stack;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet; }, 20000));
    EXPECT_TRUE(BackdropView::shownBackdrops().isEmpty());
    EXPECT_FALSE(UserDefaults::standard().contains("firstRemindTimeStr"));
}
