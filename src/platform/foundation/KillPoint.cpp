#include "platform/foundation/KillPoint.h"

#include <QByteArray>
#include <QtGlobal>

#include <csignal>

void KillPoint::reach(const char* step)
{
    static const QByteArray wanted = qgetenv("QUENVAR_KILL_AT");
    if (!wanted.isEmpty() && wanted == step)
        std::raise(SIGKILL);
}
