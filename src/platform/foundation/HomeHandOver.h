#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QSocketNotifier;

// The way a later start on a home reaches the run that holds it: a local socket of this user,
// named from the home's path (Linux's abstract names, so no file is made for it). The run holding
// the home listens; a later start connects, and the run brings its window up and answers.
// Each side checks the other's credentials: the same user, and for the later start the very
// process that holds the home's lock.
class HomeHandOver : public QObject
{
public:
    // Listens for later starts on `home`. Made before the application exists (a bind and a
    // listen): a start that comes before serve() waits in the socket's queue. Null when the name
    // cannot be had, with the reason in `error`.
    static HomeHandOver* listen(const QString& home, QString* error = nullptr);
    ~HomeHandOver() override;

    // From now on, on the main thread, each later start runs `bringUp` and is answered. Needs the
    // application's event loop.
    void serve(std::function<void()> bringUp);
    // Later starts are refused from now on: the run is quitting.
    void stop();

    // For a later start: asks the process `holder` that listens on `home` to bring its window up.
    // True once it answered that it did; false when nobody answers within `milliseconds`, the
    // listener is not `holder` or it closed without an answer, with the reason in `why`.
    static bool askToBringUp(const QString& home, qint64 holder, int milliseconds, QString* why);

private:
    HomeHandOver(int fd, QObject* parent = nullptr);
    void accept();

    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    std::function<void()> m_bringUp;
};
