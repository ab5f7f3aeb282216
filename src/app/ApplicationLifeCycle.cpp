#include "app/ApplicationLifeCycle.h"

#include "app/AppDelegate.h"
#include "platform/foundation/Reachability.h"
#include "store/PropertyListFolder.h"
#include "ui/FirstPaint.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <utility>

namespace {
bool inSight(Qt::ApplicationState state)
{
    return state == Qt::ApplicationActive || state == Qt::ApplicationInactive;
}
} // namespace

ApplicationLifeCycle::ApplicationLifeCycle(QObject* parent) : QObject(parent) {}

ApplicationLifeCycle::~ApplicationLifeCycle()
{
    if (m_waiting)
        FirstPaint::abandon();
}

void ApplicationLifeCycle::afterFirstPaint(QObject* context, std::function<void()> work)
{
    FirstPaint::after(context, std::move(work));
}

void ApplicationLifeCycle::whenFirstPainted(std::function<void()> work)
{
    if (m_paintSeen)
        work();
    else
        m_atFirstPaint.append(std::move(work));
}

void ApplicationLifeCycle::attach()
{
    if (!m_painted && !m_waiting) {
        m_waiting = true;
        FirstPaint::startWaiting();
    }
    const Qt::ApplicationState now = QGuiApplication::applicationState();
    m_state = now == Qt::ApplicationActive ? Qt::ApplicationInactive : now;
    qGuiApp->installEventFilter(this);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &ApplicationLifeCycle::stateChanged);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &ApplicationLifeCycle::followWindow);
    connect(qGuiApp, &QGuiApplication::aboutToQuit, this,
            [] { AppDelegate::sharedAppDelegate()->applicationWillTerminate(); });
    stateChanged(now);
}

bool ApplicationLifeCycle::eventFilter(QObject* watched, QEvent* event)
{
    auto* window = qobject_cast<QWindow*>(watched);
    if (event->type() != QEvent::Expose || !window || !window->isVisible())
        return false;
    qGuiApp->removeEventFilter(this);
    followWindow(window);
    // The window paints while it handles this event, and what it posted meanwhile is handled in
    // the turn after; what was held (threads, the network, the first requests) starts in the
    // turn after that, once the window is on screen.
    QTimer::singleShot(0, this, [this] {
        m_paintSeen = true;
        for (const std::function<void()>& work : std::exchange(m_atFirstPaint, {}))
            work();
        QTimer::singleShot(0, this, [this] {
            // The held work asks for the account's files a score of times in this one turn, and
            // only the app's own saves change them meanwhile: each is looked at once.
            const PropertyListFolder::SteadyReads steady;
            m_painted = true;
            // Until now the network counts as reachable; its plugin is not needed for the first paint.
            Reachability::shared()->startBackend();
            if (std::exchange(m_waiting, false))
                FirstPaint::painted();
            if (std::exchange(m_held, std::nullopt))
                follow();
        });
    });
    return false;
}

QList<ApplicationLifeCycle::Event> ApplicationLifeCycle::eventsForTransition(Qt::ApplicationState from,
                                                                            Qt::ApplicationState to)
{
    QList<Event> events;
    if (from == to)
        return events;
    if (from == Qt::ApplicationActive)
        events.append(Event::WillResignActive);
    if (inSight(from) && !inSight(to))
        events.append(Event::DidEnterBackground);
    if (!inSight(from) && inSight(to))
        events.append(Event::WillEnterForeground);
    if (to == Qt::ApplicationActive)
        events.append(Event::DidBecomeActive);
    return events;
}

Qt::ApplicationState ApplicationLifeCycle::screenState(Qt::ApplicationState qtState, bool windowInView)
{
    if (qtState == Qt::ApplicationHidden || qtState == Qt::ApplicationSuspended)
        return qtState;
    return windowInView ? Qt::ApplicationActive : Qt::ApplicationHidden;
}

bool ApplicationLifeCycle::windowInView()
{
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible() && window->visibility() != QWindow::Minimized && window->visibility() != QWindow::Hidden
            && (window->type() == Qt::Window || window->type() == Qt::Dialog))
            return true;
    }
    return false;
}

void ApplicationLifeCycle::followWindow(QWindow* window)
{
    if (window)
        connect(window, &QWindow::visibilityChanged, this, &ApplicationLifeCycle::follow, Qt::UniqueConnection);
}

void ApplicationLifeCycle::stateChanged(Qt::ApplicationState state)
{
    m_qtState = state;
    follow();
}

void ApplicationLifeCycle::follow()
{
    const Qt::ApplicationState state = screenState(m_qtState, windowInView());
    if (!m_painted) {
        m_held = state;
        return;
    }
    const QList<Event> events = eventsForTransition(m_state, state);
    m_state = state;
    for (Event event : events)
        deliver(event);
}

void ApplicationLifeCycle::deliver(Event event)
{
    AppDelegate* delegate = AppDelegate::sharedAppDelegate();
    switch (event) {
    case Event::WillResignActive:
        delegate->applicationWillResignActive();
        break;
    case Event::DidEnterBackground:
        delegate->applicationDidEnterBackground();
        break;
    case Event::WillEnterForeground:
        delegate->applicationWillEnterForeground();
        break;
    case Event::DidBecomeActive:
        delegate->applicationDidBecomeActive();
        break;
    }
}
