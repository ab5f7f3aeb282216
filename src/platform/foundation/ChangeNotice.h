#pragma once

#include <QObject>

#include <atomic>
#include <functional>

// Tells the screens that show one kind of data that it changed: a change another screen made,
// or the phone side of a change answered after its screen was left. Whoever writes that data
// posts; every list that shows it listens, on screen or not, and reads it again.
//
// A notice is heard on the main thread after the work that posted it, never inside the writer's
// call (a writer may hold a lock a listener's read needs); posts made before it is heard are
// heard once.
class ChangeNotice : public QObject
{
    Q_OBJECT
public:
    ChangeNotice();

    // Safe from any thread.
    void post();
    // `heard` runs for each notice while `receiver` lives.
    void listen(QObject* receiver, std::function<void()> heard);

signals:
    void changed();

private:
    std::atomic_bool m_pending{false};
};
