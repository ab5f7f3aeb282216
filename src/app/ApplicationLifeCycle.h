#pragma once

#include <QList>
#include <QObject>

#include <functional>
#include <optional>

class QWindow;

// Turns Qt's application states into the app delegate's life-cycle calls: leaving the active
// state resigns, going out of sight enters the background, coming back into sight enters the
// foreground, becoming active again activates; quitting terminates.
//
// A phone's app resigns when it leaves the screen. On a desktop the focus moves all the time
// (another window, a dialog, a notification) while the window stays in view, so only leaving the
// screen counts: the window minimised or hidden, or Qt's own hidden and suspended states. A
// window in view is active, whichever window has the focus.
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
    // The state the app is in for its life cycle: Qt's, with a window in view active and none
    // in view hidden.
    static Qt::ApplicationState screenState(Qt::ApplicationState qtState, bool windowInView);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void stateChanged(Qt::ApplicationState state);
    void follow();
    void followWindow(QWindow* window);
    static bool windowInView();
    static void deliver(Event event);

    Qt::ApplicationState m_state = Qt::ApplicationInactive;
    Qt::ApplicationState m_qtState = Qt::ApplicationInactive;
    // The state reached while the first window was still unpainted.
    std::optional<Qt::ApplicationState> m_held;
    QList<std::function<void()>> m_atFirstPaint;
    bool m_paintSeen = false;
    bool m_painted = false;
    bool m_waiting = false;
};
