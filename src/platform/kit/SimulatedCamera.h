#pragma once

#include "platform/kit/CameraSource.h"

#include <QSize>

// A camera that films a drawn scene, for tests and for running the app on a computer without
// one. "--sim-camera rear" (or "on") has a camera facing away from the user, "front" only one
// facing him, "denied" a camera the user withheld from the app, "none" no camera at all. Its stills
// are `stillSize`, upright, and show the moment they were taken.
class SimulatedCamera : public CameraSource
{
public:
    enum class Kind { Rear, Front, Denied, None };

    explicit SimulatedCamera(Kind kind) : m_kind(kind) {}
    // The kind a setting's text names; false for a text that names none.
    static bool kindOf(const QString& text, Kind* kind);

    CameraAvailability availability() override;
    std::unique_ptr<CameraFeed> open(QString* reason) override;

    static constexpr QSize stillSize{960, 1280};
    // The scene at a moment, `elapsedMs` after the camera started.
    static QImage scene(QSize size, qint64 elapsedMs);

private:
    Kind m_kind;
};
