#include "platform/sdk/LocalNotificationCenter.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/ChangeNotice.h"
#include "platform/foundation/FileReading.h"
#include "platform/foundation/LossOwed.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/WallClockAlarm.h"

#include "platform/foundation/Clock.h"

#include <QFile>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimeZone>

namespace {

struct State {
    bool loaded = false;
    QList<LocalNotification> scheduled;
    QList<LocalNotification> presented;
    std::function<void(const LocalNotification&)> handler;
    std::function<bool()> active;
    std::shared_ptr<DesktopNotifier> notifier;
    QString desktopTitle;
    QDateTime lastLook;
    // Rings at the next firing while a run is going; nothing wakes the app in between.
    WallClockAlarm* alarm = nullptr;
};

const QString kWallClock = QStringLiteral("fireWallClock");
// A run's first look, at its start, waits this long: the first window comes first.
constexpr qint64 kFirstLookDelayMs = 1000;

State& state()
{
    static State s;
    static const bool registered = [] {
        AppHome::addResetHandler([] {
            state().loaded = false;
            state().scheduled.clear();
            state().presented.clear();
            state().lastLook = QDateTime();
        });
        return true;
    }();
    (void)registered;
    return s;
}

QString storePath()
{
    return AppHome::filePath(QStringLiteral("localNotifications.plist"));
}

QString lastLookPath()
{
    return AppHome::filePath(QStringLiteral("localNotificationsLastLook"));
}

// Invalid when no look was recorded (or its file holds no time); nothing when the disk does not
// give the file now.
std::optional<QDateTime> recordedLastLook()
{
    const FileReading::Result file = FileReading::read(lastLookPath(), 1024);
    if (file.outcome == FileReading::Outcome::UnreadableNow)
        return std::nullopt;
    return QDateTime::fromString(QString::fromLatin1(file.bytes.trimmed()), Qt::ISODate);
}

void recordLastLook()
{
    State& s = state();
    if (!s.lastLook.isValid())
        return;
    // A look lost to a power cut only makes the next start deliver again what came due since
    // the one before, so it waits for no disk.
    const AtomicFile::NoDiskWait noWait;
    const QByteArray text = s.lastLook.toUTC().toString(Qt::ISODate).toLatin1();
    AtomicFile::write(lastLookPath(), text.constData(), text.size());
}

// In the background the desktop shows it; where it cannot, the app's own handler does.
void deliverOutside(const LocalNotification& n)
{
    State& s = state();
    if (!s.notifier) {
        if (s.handler)
            s.handler(n);
        return;
    }
    s.notifier->notify(s.desktopTitle, n.alertBody, [n](bool shown) {
        if (!shown && state().handler)
            state().handler(n);
    });
}

void save();

void load()
{
    State& s = state();
    if (s.loaded)
        return;
    FileReading::Found found = FileReading::Found::Absent;
    const LossOwed lost(storePath());
    const QVariant kept = PropertyList::readOrMoveAside(storePath(), QMetaType::QVariantList, &found,
                                                        [&lost] { lost.note(); });
    // Until the file reads, the run's schedule lives in memory and nothing is written over it;
    // what the run scheduled meanwhile joins the file's once it reads.
    if (found == FileReading::Found::UnreadableNow)
        return;
    s.loaded = true;
    // Set aside damaged: whoever scheduled what it held schedules it again.
    if (found == FileReading::Found::SetAside)
        LocalNotificationCenter::scheduleSetAside().post();
    const QList<LocalNotification> scheduledMeanwhile = std::exchange(s.scheduled, {});
    for (const QVariant& entry : kept.toList()) {
        const QVariantMap map = entry.toMap();
        LocalNotification n = LocalNotification::fromMap(map);
        // A wall-clock date is kept as its clock reading, not as an instant.
        const QString wallClock = map.value(kWallClock).toString();
        if (n.timeZone.isEmpty() && !wallClock.isEmpty())
            n.fireDate = QDateTime::fromString(wallClock, Qt::ISODate);
        s.scheduled.append(n);
    }
    if (!scheduledMeanwhile.isEmpty()) {
        s.scheduled.append(scheduledMeanwhile);
        save();
    }
}

void save()
{
    if (!state().loaded)
        return;
    if (state().scheduled.isEmpty()) {
        QFile::remove(storePath());
        return;
    }
    QVariantList list;
    for (const LocalNotification& n : state().scheduled) {
        QVariantMap map = n.toMap();
        // A plist cannot hold an invalid date: leave the key out.
        if (!n.fireDate.isValid())
            map.remove(QStringLiteral("fireDate"));
        else if (n.timeZone.isEmpty())
            map.insert(kWallClock, n.fireDate.toLocalTime().toString(Qt::ISODate));
        list.append(map);
    }
    PropertyList::write(storePath(), list);
}

bool running()
{
    return state().handler != nullptr;
}

// While a run is going the alarm waits for the next firing of anything scheduled: the looks in
// between would find nothing due, so the last look kept stands for them.
void waitForNextFiring()
{
    State& s = state();
    // Before a run's first look the alarm waits for that look.
    if (!s.alarm || !running() || !s.lastLook.isValid())
        return;
    const QDateTime after = s.lastLook;
    QDateTime next;
    for (const LocalNotification& n : std::as_const(s.scheduled)) {
        const QDateTime fires = LocalNotificationCenter::nextFireDate(n, after);
        if (fires.isValid() && (!next.isValid() || fires < next))
            next = fires;
    }
    s.alarm->ringAt(next);
}

void lookAt(const QDateTime& now);

// A change of the schedule during a run: what came due until now is handed over first, so that
// the kept look is now and a firing the change adds before it never counts as missed. Before the
// run's first look nothing is taken: that look goes back to the last run's.
void beforeScheduleChange()
{
    if (running() && state().lastLook.isValid())
        lookAt(Clock::now());
}

bool isActive()
{
    const State& s = state();
    return s.active ? s.active() : QGuiApplication::applicationState() == Qt::ApplicationActive;
}

// In front the app's own handler shows it, in the background the desktop.
void handOver(const LocalNotification& n, bool active)
{
    if (!active)
        deliverOutside(n);
    else if (state().handler)
        state().handler(n);
}

} // namespace

void LocalNotificationCenter::scheduleLocalNotification(const LocalNotification& notification)
{
    load();
    // During a run one that fires once and whose time has come (a message's, made for now) is
    // handed over at the next turn, as the look after it would if it had come a moment later.
    if (running() && notification.repeatInterval != LocalNotification::Day && notification.fireDate.isValid()
        && notification.fireDate <= Clock::now()) {
        MainQueue::post([notification] {
            if (running())
                handOver(notification, isActive());
        });
        return;
    }
    beforeScheduleChange();
    state().scheduled.append(notification);
    save();
    waitForNextFiring();
}

QList<LocalNotification> LocalNotificationCenter::scheduledLocalNotifications()
{
    load();
    return state().scheduled;
}

void LocalNotificationCenter::cancelAllLocalNotifications()
{
    load();
    state().scheduled.clear();
    // Every one goes, those of a file that cannot be read now with them.
    state().loaded = true;
    save();
    waitForNextFiring();
}

void LocalNotificationCenter::cancelLocalNotificationsWithUserInfoTag(const QString& tag)
{
    load();
    auto& scheduled = state().scheduled;
    const qsizetype before = scheduled.size();
    scheduled.removeIf([&](const LocalNotification& n) { return n.userInfo.contains(tag); });
    if (scheduled.size() != before) {
        save();
        waitForNextFiring();
    }
}

QDateTime LocalNotificationCenter::nextFireDate(const LocalNotification& notification, const QDateTime& after)
{
    const QDateTime& fire = notification.fireDate;
    if (!fire.isValid())
        return QDateTime();
    if (notification.repeatInterval != LocalNotification::Day)
        return fire > after ? fire : QDateTime();
    if (fire > after)
        return fire;
    // The same clock time on the next day that has it after `after`, in the zone of the fire
    // date (local time for a wall-clock one).
    const bool local = fire.timeSpec() == Qt::LocalTime;
    const auto at = [&](const QDate& day) {
        return local ? QDateTime(day, fire.time()) : QDateTime(day, fire.time(), fire.timeZone());
    };
    const QDate start = local ? after.toLocalTime().date() : after.toTimeZone(fire.timeZone()).date();
    QDateTime candidate = at(start);
    for (int i = 0; i < 3 && !(candidate > after); ++i)
        candidate = at(candidate.date().addDays(1));
    return candidate;
}

bool LocalNotificationCenter::cameDue(const LocalNotification& notification, const QDateTime& since, const QDateTime& now)
{
    if (!since.isValid() || !now.isValid() || now < since)
        return false;
    const QDateTime next = nextFireDate(notification, since);
    return next.isValid() && next <= now;
}

void LocalNotificationCenter::deliverDueNotifications()
{
    lookAt(Clock::now());
}

namespace {

void lookAt(const QDateTime& now)
{
    load();
    State& s = state();
    // The first look of a run goes back to the previous run's last look.
    const std::optional<QDateTime> recorded = s.lastLook.isValid() ? s.lastLook : recordedLastLook();
    // Looking now, without the schedule or the last look, would record this look, and what came
    // due since the last one would never show: the next look reads them again.
    if (!s.loaded || !recorded) {
        waitForNextFiring();
        return;
    }
    const QDateTime since = *recorded;
    s.lastLook = now;
    const bool active = isActive();
    QList<LocalNotification> due;
    bool changed = false;
    for (qsizetype i = 0; i < s.scheduled.size();) {
        const LocalNotification& n = s.scheduled.at(i);
        if (!LocalNotificationCenter::cameDue(n, since, now)) {
            ++i;
            continue;
        }
        due.append(n);
        if (n.repeatInterval != LocalNotification::Day) {
            s.scheduled.removeAt(i);
            changed = true;
        } else {
            ++i;
        }
    }
    if (changed)
        save();
    recordLastLook();
    waitForNextFiring();
    for (const LocalNotification& n : due)
        handOver(n, active);
}

} // namespace

void LocalNotificationCenter::setActiveSource(std::function<bool()> source)
{
    state().active = std::move(source);
}

void LocalNotificationCenter::setDesktopNotifier(std::shared_ptr<DesktopNotifier> notifier)
{
    state().notifier = std::move(notifier);
}

void LocalNotificationCenter::setDesktopTitle(const QString& title)
{
    state().desktopTitle = title;
}

void LocalNotificationCenter::presentLocalNotificationNow(const LocalNotification& notification)
{
    auto& presented = state().presented;
    presented.append(notification);
    if (presented.size() > keptPresented)
        presented.removeFirst();
    if (state().handler) {
        auto handler = state().handler;
        MainQueue::post([handler, notification] { handler(notification); });
    }
}

QList<LocalNotification> LocalNotificationCenter::presentedLocalNotifications()
{
    return state().presented;
}

void LocalNotificationCenter::setDeliveryHandler(std::function<void(const LocalNotification&)> handler)
{
    State& s = state();
    s.handler = std::move(handler);
    if (!s.handler) {
        recordLastLook();
        s.lastLook = QDateTime();
        if (s.alarm)
            s.alarm->ringAt(QDateTime());
        return;
    }
    s.lastLook = QDateTime();
    if (!s.alarm && QCoreApplication::instance()) {
        // The instant of the next firing, or a clock or zone set anew: a look, which waits again.
        s.alarm = new WallClockAlarm(QCoreApplication::instance());
        QObject::connect(s.alarm, &WallClockAlarm::rang, [] {
            if (running())
                deliverDueNotifications();
        });
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { recordLastLook(); });
    }
    if (s.alarm)
        s.alarm->ringAt(Clock::now().addMSecs(kFirstLookDelayMs));
}

QDateTime LocalNotificationCenter::nextLook()
{
    return state().alarm && running() ? state().alarm->ringsAt() : QDateTime();
}

ChangeNotice& LocalNotificationCenter::scheduleSetAside()
{
    static ChangeNotice* const notice = new ChangeNotice;
    return *notice;
}

bool LocalNotificationCenter::scheduleRebuildOwed()
{
    load();
    return LossOwed(storePath()).owed();
}

void LocalNotificationCenter::scheduleRebuilt()
{
    LossOwed(storePath()).done();
}
