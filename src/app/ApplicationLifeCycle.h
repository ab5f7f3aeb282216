#pragma once

#include <QList>
#include <QObject>

#include <functional>
#include <optional>

// Turns Qt's application states into the app delegate's life-cycle calls: leaving the active
// state resigns, going out of sight enters the background, coming back into sight enters the
// foreground, becoming active again activates; quitting terminates.
class ApplicationLifeCycle : public QObject
{
    Q_OBJECT
public:
    enum class Event { WillResignActive, DidEnterBackground, WillEnterForeground, DidBecomeActive };

    explicit ApplicationLifeCycle(QObject* parent = nullptr);
    ~ApplicationLifeCycle() override;

    // Follows the application from now on; an app that is already active is told so once, after
    // its first window has been painted.
    void attach();

    // Runs the work once the first window has been painted, before the held state is delivered;
    // at once when it has been, or when no attached life cycle is waiting for it. Work whose
    // context is gone by then is dropped (FirstPaint).
    static void afterFirstPaint(QObject* context, std::function<void()> work);
    // Runs the work right after the first window has painted, a turn before what
    // afterFirstPaint() holds: for quick work that records what that paint needed.
    void whenFirstPainted(std::function<void()> work);

    // The calls for one change of state, in order.
    static QList<Event> eventsForTransition(Qt::ApplicationState from, Qt::ApplicationState to);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void stateChanged(Qt::ApplicationState state);
    static void deliver(Event event);

    Qt::ApplicationState m_state = Qt::ApplicationInactive;
    // The state reached while the first window was still unpainted.
    std::optional<Qt::ApplicationState> m_held;
    QList<std::function<void()>> m_atFirstPaint;
    bool m_paintSeen = false;
    bool m_painted = false;
    bool m_waiting = false;
};
