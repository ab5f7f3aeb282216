#include "ui/FirstPaint.h"

#include <utility>

namespace {
struct FirstPaintWork {
    QPointer<QObject> context;
    std::function<void()> work;
};
struct FirstPaintWait {
    bool waiting = false;
    QList<FirstPaintWork> held;
};
FirstPaintWait& firstPaintWait()
{
    static FirstPaintWait wait;
    return wait;
}
} // namespace

void FirstPaint::after(QObject* context, std::function<void()> work)
{
    if (firstPaintWait().waiting) {
        firstPaintWait().held.append({context, std::move(work)});
        return;
    }
    if (context)
        work();
}

void FirstPaint::startWaiting()
{
    firstPaintWait().waiting = true;
}

void FirstPaint::painted()
{
    firstPaintWait().waiting = false;
    for (const FirstPaintWork& held : std::exchange(firstPaintWait().held, {}))
        if (held.context)
            held.work();
}

void FirstPaint::abandon()
{
    firstPaintWait().waiting = false;
    firstPaintWait().held.clear();
}
