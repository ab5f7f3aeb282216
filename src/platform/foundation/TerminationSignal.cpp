#include "platform/foundation/TerminationSignal.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

int& wakeDescriptor()
{
    static int fd = -1;
    return fd;
}

// Only what a signal handler may do: one write the event loop wakes up to, and a bound on how
// long the quit may take. A main thread held up in long work sees the wake only once that work
// ends; the alarm's default action then ends the process where it stands, as a kill would, which
// every file of the app is written to survive.
void onTerminate(int)
{
    const quint64 one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeDescriptor(), &one, sizeof one);
    ::alarm(TerminationSignal::longestQuitSeconds);
}

} // namespace

void TerminationSignal::quitOnTerminate()
{
    if (wakeDescriptor() >= 0)
        return;
    wakeDescriptor() = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeDescriptor() < 0)
        return;
    auto* notifier = new QSocketNotifier(wakeDescriptor(), QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        quint64 count = 0;
        [[maybe_unused]] const ssize_t read = ::read(wakeDescriptor(), &count, sizeof count);
        QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = onTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::signal(SIGALRM, SIG_DFL);
}
