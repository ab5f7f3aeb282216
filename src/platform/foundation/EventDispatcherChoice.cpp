#include "platform/foundation/EventDispatcherChoice.h"

#include <QByteArray>
#include <QtGlobal>

namespace {

const char kNoGlib[] = "QT_NO_GLIB";

bool gstreamerNamed()
{
    return qgetenv("QT_MEDIA_BACKEND").toLower() == "gstreamer";
}

} // namespace

namespace EventDispatcherChoice {

void useQtsOwn()
{
    if (gstreamerNamed() || !qEnvironmentVariableIsEmpty(kNoGlib))
        return;
    qputenv(kNoGlib, "1");
}

} // namespace EventDispatcherChoice
