#include "system/ReminderSchedule.h"
#include "system/RemindViewController.h"

#include "app/AppDelegate.h"
#include "app/QuenvarBaseUINavigationController.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/Button.h"
#include "platform/kit/DatePicker.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/Switch.h"
#include "platform/kit/ViewAnimation.h"
#include "platform/kit/Window.h"
#include "platform/sdk/LocalNotificationCenter.h"
#include "store/SignOutWipe.h"
#include "ui/Localizable.h"

#include "support/QtPrinters.h"
#include "support/ScopedTimeZone.h"
#include "support/Ui.h"

#include <QLabel>
#include <QPointer>

#include <gtest/gtest.h>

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
        TestUi::settle();
    }
    void cancelPicker()
    {
        ASSERT_NE(page->cancelButton(), nullptr);
        TestUi::tap(page->cancelButton());
        TestUi::settle();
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
    ASSERT_NE(page->datePickerBackView(), nullptr);
    EXPECT_EQ(page->datePicker()->time(), QTime(7, 0));
    TestUi::saveScreenshot(&window, "reminders_picker_568");
    // Cancel in the picker: nothing stored, the reminder stays on at 07:00.
    cancelPicker();
    EXPECT_EQ(page->datePickerBackView(), nullptr);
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
    EXPECT_EQ(page->datePickerBackView(), nullptr) << "turning off opens no picker";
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

TEST(DueNotificationTest, ADueReminderReachesTheRunningAppOnlyWhileActive)
{
    bool active = true;
    LocalNotificationCenter::setActiveSource([&] { return active; });
    QList<LocalNotification> delivered;
    LocalNotificationCenter::setDeliveryHandler([&](const LocalNotification& n) { delivered << n; });
    ReminderSchedule::store(0, true, "07:00");
    ReminderSchedule::apply();

    Clock::setFixed(QDateTime(QDate(2026, 5, 4), QTime(6, 59, 30)));
    LocalNotificationCenter::deliverDueNotifications();
    EXPECT_TRUE(delivered.isEmpty());
    Clock::setFixed(QDateTime(QDate(2026, 5, 4), QTime(7, 0, 1)));
    LocalNotificationCenter::deliverDueNotifications();
    ASSERT_EQ(delivered.size(), 1);
    EXPECT_EQ(delivered.first().userInfo.firstKey(), "remindOne");
    EXPECT_EQ(LocalNotificationCenter::scheduledLocalNotifications().size(), 1) << "a daily one stays scheduled";

    // The next day's firing passes while the app is in the background: nothing is shown later.
    active = false;
    Clock::setFixed(QDateTime(QDate(2026, 5, 5), QTime(7, 0, 5)));
    LocalNotificationCenter::deliverDueNotifications();
    active = true;
    Clock::setFixed(QDateTime(QDate(2026, 5, 5), QTime(7, 1)));
    LocalNotificationCenter::deliverDueNotifications();
    EXPECT_EQ(delivered.size(), 1);

    LocalNotificationCenter::setDeliveryHandler(nullptr);
    LocalNotificationCenter::setActiveSource(nullptr);
    Clock::reset();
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
