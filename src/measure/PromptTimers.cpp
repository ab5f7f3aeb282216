#include "measure/PromptTimers.h"

#include <QObject>
#include <QTimer>

struct QtPromptTimers::Timers
{
    QObject context;
    QTimer pending;
    std::function<void()> fire;
};

QtPromptTimers::QtPromptTimers() : m(new Timers)
{
    m->pending.setSingleShot(true);
    QObject::connect(&m->pending, &QTimer::timeout, &m->context, [this] {
        auto fire = std::move(m->fire);
        m->fire = nullptr;
        if (fire)
            fire();
    });
}

QtPromptTimers::~QtPromptTimers()
{
    delete m;
}

void QtPromptTimers::startPending(double seconds, std::function<void()> fire)
{
    m->fire = std::move(fire);
    m->pending.start(int(seconds * 1000));
}

void QtPromptTimers::stopPending()
{
    m->pending.stop();
    m->fire = nullptr;
}

bool QtPromptTimers::hasPending() const
{
    return m->pending.isActive();
}

void QtPromptTimers::later(double seconds, std::function<void()> fire)
{
    QTimer::singleShot(int(seconds * 1000), &m->context, std::move(fire));
}
