#include "app/OneRunPerHome.h"

#include "app/AppLog.h"

#include "platform/foundation/HomeHandOver.h"

#include <QCoreApplication>
#include <QLockFile>
#include <QLoggingCategory>
#include <QPointer>
#include <QTextStream>
#include <QWidget>


namespace OneRunPerHome {

namespace {

// How long a later start waits for the run holding the home to answer: that run may itself be
// starting, and answers once its first window is painted. $QUENVAR_HAND_OVER_WAIT_MS sets another.
constexpr int kAnswerMilliseconds = 15000;

struct Held {
    QLockFile* lock = nullptr;
    HomeHandOver* handOver = nullptr;
};

Held& held()
{
    static Held h;
    return h;
}

} // namespace

QString lockFileName()
{
    return QStringLiteral("quenvar.lock");
}

bool take(const QString& home, int* exitCode)
{
    auto* lock = new QLockFile(home + u'/' + lockFileName());
    // Held for as long as the run lives: only a run whose process is gone leaves a stale one.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        held().lock = lock;
        QString error;
        held().handOver = HomeHandOver::listen(home, &error);
        if (!held().handOver)
            qCWarning(lcApp) << "later starts on this home cannot reach this run:" << error;
        return true;
    }
    QTextStream err(stderr);
    if (lock->error() != QLockFile::LockFailedError) {
        err << "quenvar: cannot lock the home " << home << " (" << lock->fileName()
            << (lock->error() == QLockFile::PermissionError ? QStringLiteral(": no permission")
                                                             : QStringLiteral(": the file cannot be made"))
            << "); ending without touching it\n";
        delete lock;
        *exitCode = 1;
        return false;
    }
    qint64 holder = 0;
    QString host;
    QString program;
    lock->getLockInfo(&holder, &host, &program);
    delete lock;
    QString why;
    const int wait = qEnvironmentVariableIsSet("QUENVAR_HAND_OVER_WAIT_MS")
                         ? qBound(0, qEnvironmentVariableIntValue("QUENVAR_HAND_OVER_WAIT_MS"), 600000)
                         : kAnswerMilliseconds;
    if (HomeHandOver::askToBringUp(home, holder, wait, &why)) {
        QTextStream(stdout) << "quenvar: the app already runs on " << home << " (process " << holder
                            << "); its window was brought up\n";
        *exitCode = 0;
        return false;
    }
    err << "quenvar: the app already runs on " << home << " (process " << holder
        << ") and cannot bring its window up (" << why << "); ending\n";
    *exitCode = 3;
    return false;
}

void bringUpForLaterStarts(QWidget* window)
{
    HomeHandOver* handOver = held().handOver;
    if (!handOver)
        return;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, handOver, [handOver] { handOver->stop(); });
    handOver->serve([shown = QPointer<QWidget>(window)] {
        if (!shown)
            return;
        shown->setWindowState((shown->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        shown->show();
        shown->raise();
        shown->activateWindow();
        qCInfo(lcApp) << "window brought up for a later start";
    });
}

void release()
{
    if (held().handOver)
        held().handOver->stop();
    if (held().lock)
        held().lock->unlock();
}

} // namespace OneRunPerHome
