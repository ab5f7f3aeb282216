#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

class QSocketNotifier;

// Rings once at an instant of the wall clock, however the clock gets there: as time passes, on
// waking from a sleep that went past it (a timer of the monotonic clock would ring that much
// later), and also whenever the clock is set or the system's time zone changes, so that its
// owner can work out the instant again. Nothing wakes the program in between.
class WallClockAlarm : public QObject
{
    Q_OBJECT
public:
    explicit WallClockAlarm(QObject* parent = nullptr);
    ~WallClockAlarm() override;

    // `at` is read on the app's clock (Clock::now()); a time already past rings at the next turn
    // of the event loop, an invalid one never.
    void ringAt(const QDateTime& at);
    QDateTime ringsAt() const { return m_at; }

    // The file whose replacement or change means a new time zone; the system's by default.
    // Tests name a file of their own; an alarm watches the one named when it is next set.
    static void setZoneFile(const QString& path);
    static QString zoneFile();

signals:
    // The instant came, the clock was set, or the time zone changed.
    void rang();

private:
    void timerReady();
    void zoneFolderChanged();
    void watchZone();
    void stopWatchingZone();

    QDateTime m_at;
    int m_timer = -1;
    int m_zoneWatch = -1;
    QString m_watchedZone;
    QString m_zoneName;
    QSocketNotifier* m_timerReady = nullptr;
    QSocketNotifier* m_zoneReady = nullptr;
};
