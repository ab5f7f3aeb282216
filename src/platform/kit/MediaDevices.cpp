#include "platform/kit/MediaDevices.h"

#include "platform/foundation/LoadableModule.h"

MediaDevices* MediaDevices::load(QString* error)
{
    // GStreamer has no plugins here; Qt's FFmpeg backend plays and records.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    return LoadableModule::loadAs<MediaDevices>(QStringLiteral("quenvar_media.so"), error);
}
