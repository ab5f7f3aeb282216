#include "platform/foundation/MainQueue.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>

namespace {

// A task posted to the main thread as an event, so it can queue with the priority of its choice.
class TaskEvent : public QEvent
{
public:
    explicit TaskEvent(std::function<void()> task) : QEvent(type()), m_task(std::move(task)) {}
    static QEvent::Type type()
    {
        static const auto registered = QEvent::Type(QEvent::registerEventType());
        return registered;
    }
    void run() { m_task(); }

private:
    std::function<void()> m_task;
};

class TaskRunner : public QObject
{
public:
    using QObject::QObject;
    bool event(QEvent* event) override
    {
        if (event->type() != TaskEvent::type())
            return QObject::event(event);
        static_cast<TaskEvent*>(event)->run();
        return true;
    }
};

// On the main thread; gone with the application, and with it the tasks it still holds.
QObject* taskRunner(QCoreApplication* app)
{
    static QPointer<QObject> runner;
    if (!runner)
        runner = new TaskRunner(app);
    return runner;
}

} // namespace

namespace MainQueue {

void post(std::function<void()> task)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || !task)
        return;
    QMetaObject::invokeMethod(app, std::move(task), Qt::QueuedConnection);
}

void postAfterDrawing(std::function<void()> task)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || !task)
        return;
    if (!isMainThread()) {
        post([task = std::move(task)]() mutable { postAfterDrawing(std::move(task)); });
        return;
    }
    // A widget's repaint is a low-priority event to its window: queued behind them, as the last
    // of equals.
    QCoreApplication::postEvent(taskRunner(app), new TaskEvent(std::move(task)), Qt::LowEventPriority);
}

void after(int milliseconds, std::function<void()> task)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || !task)
        return;
    post([milliseconds, task = std::move(task)]() mutable {
        QTimer::singleShot(milliseconds, QCoreApplication::instance(), std::move(task));
    });
}

bool isMainThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace MainQueue
