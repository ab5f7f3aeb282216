#pragma once

#include "platform/kit/CameraFeed.h"

#include <QCameraDevice>

#include <memory>

class QCamera;
class QImageCapture;
class QMediaCaptureSession;
class QVideoSink;

// A camera of the computer through Qt Multimedia: its frames for the viewfinder, and stills.
class QtCameraFeed : public CameraFeed
{
public:
    explicit QtCameraFeed(const QCameraDevice& device);
    ~QtCameraFeed() override;

    void start(Handlers handlers) override;
    void capture() override;

    // The computer's cameras. Linux lets a user open a camera only where its device file
    // (/dev/videoN) allows him, usually through the "video" group: a camera there that he may not
    // open is not listed by Qt, and counts as one he withheld from the app.
    static CameraAvailability availability();
    // The camera facing away from the user, else the one facing him, else any.
    static QCameraDevice preferredDevice();

private:
    Handlers m_handlers;
    std::unique_ptr<QMediaCaptureSession> m_session;
    std::unique_ptr<QCamera> m_camera;
    std::unique_ptr<QImageCapture> m_stills;
    std::unique_ptr<QVideoSink> m_sink;
};
