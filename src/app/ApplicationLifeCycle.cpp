#include "app/ApplicationLifeCycle.h"

#include "app/AppDelegate.h"

#include <QGuiApplication>

namespace {
bool inSight(Qt::ApplicationState state)
{
    return state == Qt::ApplicationActive || state == Qt::ApplicationInactive;
}
} // namespace

ApplicationLifeCycle::ApplicationLifeCycle(QObject* parent) : QObject(parent) {}

void ApplicationLifeCycle::attach()
{
    m_state = QGuiApplication::applicationState();
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &ApplicationLifeCycle::stateChanged);
    connect(qGuiApp, &QGuiApplication::aboutToQuit, this,
            [] { AppDelegate::sharedAppDelegate()->applicationWillTerminate(); });
    if (m_state == Qt::ApplicationActive)
        deliver(Event::DidBecomeActive);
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

void ApplicationLifeCycle::stateChanged(Qt::ApplicationState state)
{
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
