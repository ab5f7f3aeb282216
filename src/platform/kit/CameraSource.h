#pragma once

#include "platform/kit/CameraFeed.h"

#include <memory>

// Where the app's cameras come from: the computer's, through Qt Multimedia in the media module
// (loaded at the first question, never at start-up), or the simulated camera the "sim-camera"
// setting names (--sim-camera, QUENVAR_SIM_CAMERA), as the simulated scale stands for a scale.
class CameraSource
{
public:
    virtual ~CameraSource() = default;

    virtual CameraAvailability availability() = 0;
    // The camera facing away from the user, or the one facing him when there is no other; null,
    // with the reason for the user, when none opens.
    virtual std::unique_ptr<CameraFeed> open(QString* reason) = 0;

    // The source the setting chooses, made at the first call.
    static CameraSource& current();
    // Another source from now on (tests); null: the setting's again, at the next call.
    static void setCurrent(std::unique_ptr<CameraSource> source);
};
