#include "platform/foundation/KillPoint.h"

#include <QByteArray>
#include <QtGlobal>

#include <csignal>

void KillPoint::reach(const char* step)
{
    // Read at every step, so that a test's child process can set it after its parent reached one.
    const QByteArray wanted = qgetenv("QUENVAR_KILL_AT");
    if (!wanted.isEmpty() && wanted == step)
        std::raise(SIGKILL);
}
