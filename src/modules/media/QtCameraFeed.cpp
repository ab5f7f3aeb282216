#include "modules/media/QtCameraFeed.h"

#include <QCamera>
#include <QDir>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

#include <unistd.h>

namespace {

// A video device file the user may not open (Linux's camera permission).
bool aCameraIsWithheld()
{
    const QStringList devices = QDir(QStringLiteral("/dev")).entryList({QStringLiteral("video*")}, QDir::System);
    for (const QString& name : devices) {
        const QByteArray path = QStringLiteral("/dev/%1").arg(name).toLocal8Bit();
        if (::access(path.constData(), R_OK | W_OK) != 0)
            return true;
    }
    return false;
}

} // namespace

CameraAvailability QtCameraFeed::availability()
{
    CameraAvailability available;
    const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
    for (const QCameraDevice& camera : cameras) {
        if (camera.position() == QCameraDevice::FrontFace)
            available.front = true;
        else
            available.rear = true;
        if (!camera.photoResolutions().isEmpty() || !camera.videoFormats().isEmpty())
            available.stills = true;
    }
    available.denied = cameras.isEmpty() && aCameraIsWithheld();
    if (available.denied)
        available.rear = available.stills = true;
    return available;
}

QCameraDevice QtCameraFeed::preferredDevice()
{
    const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
    for (const QCameraDevice& camera : cameras) {
        if (camera.position() != QCameraDevice::FrontFace)
            return camera;
    }
    return cameras.isEmpty() ? QCameraDevice() : cameras.first();
}

QtCameraFeed::QtCameraFeed(const QCameraDevice& device)
    : m_session(std::make_unique<QMediaCaptureSession>()),
      m_camera(std::make_unique<QCamera>(device)),
      m_stills(std::make_unique<QImageCapture>()),
      m_sink(std::make_unique<QVideoSink>())
{
    m_session->setCamera(m_camera.get());
    m_session->setImageCapture(m_stills.get());
    m_session->setVideoSink(m_sink.get());
}

QtCameraFeed::~QtCameraFeed()
{
    m_camera->stop();
    m_session->setVideoSink(nullptr);
}

void QtCameraFeed::start(Handlers handlers)
{
    m_handlers = std::move(handlers);
    QObject::connect(m_sink.get(), &QVideoSink::videoFrameChanged, m_sink.get(), [this](const QVideoFrame& frame) {
        if (m_handlers.frame)
            m_handlers.frame(frame.toImage());
    });
    QObject::connect(m_stills.get(), &QImageCapture::imageCaptured, m_stills.get(), [this](int, const QImage& still) {
        if (m_handlers.captured)
            m_handlers.captured(still);
    });
    QObject::connect(m_stills.get(), &QImageCapture::errorOccurred, m_stills.get(),
                     [this](int, QImageCapture::Error, const QString& text) {
                         if (m_handlers.failed)
                             m_handlers.failed(QStringLiteral("无法拍照：%1").arg(text));
                     });
    QObject::connect(m_camera.get(), &QCamera::errorOccurred, m_camera.get(), [this](QCamera::Error, const QString& text) {
        if (m_handlers.failed)
            m_handlers.failed(QStringLiteral("相机无法使用：%1").arg(text));
    });
    m_camera->start();
}

void QtCameraFeed::capture()
{
    if (!m_stills->isReadyForCapture()) {
        if (m_handlers.failed)
            m_handlers.failed(QStringLiteral("相机还没有准备好，请稍后再拍"));
        return;
    }
    m_stills->capture();
}
