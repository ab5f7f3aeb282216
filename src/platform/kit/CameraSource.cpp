#include "platform/kit/CameraSource.h"

#include "platform/foundation/AppSettings.h"
#include "platform/kit/MediaDevices.h"
#include "platform/kit/SimulatedCamera.h"

namespace {

// The computer's cameras, through the media module.
class SystemCameras : public CameraSource
{
public:
    CameraAvailability availability() override
    {
        MediaDevices* devices = MediaDevices::load();
        return devices ? devices->cameraAvailability() : CameraAvailability();
    }

    std::unique_ptr<CameraFeed> open(QString* reason) override
    {
        QString why;
        MediaDevices* devices = MediaDevices::load(&why);
        if (!devices) {
            if (reason)
                *reason = QStringLiteral("相机无法使用：%1").arg(why);
            return nullptr;
        }
        return std::unique_ptr<CameraFeed>(devices->openCamera(reason));
    }
};

std::unique_ptr<CameraSource>& installed()
{
    static std::unique_ptr<CameraSource> source;
    return source;
}

std::unique_ptr<CameraSource> fromSetting()
{
    const QString setting = AppSettings::value(QStringLiteral("sim-camera"), QStringLiteral("QUENVAR_SIM_CAMERA"));
    SimulatedCamera::Kind kind;
    if (SimulatedCamera::kindOf(setting, &kind))
        return std::make_unique<SimulatedCamera>(kind);
    return std::make_unique<SystemCameras>();
}

} // namespace

CameraSource& CameraSource::current()
{
    std::unique_ptr<CameraSource>& source = installed();
    if (!source)
        source = fromSetting();
    return *source;
}

void CameraSource::setCurrent(std::unique_ptr<CameraSource> source)
{
    installed() = std::move(source);
}
