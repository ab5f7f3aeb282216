#pragma once

#include "platform/kit/CameraFeed.h"

#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>

// The microphone and the film player behind the chat screen, and the computer's cameras. They
// live in the media module, loaded at the first use, so Qt Multimedia stays out of start-up.
class MediaDevices
{
public:
    virtual ~MediaDevices() = default;

    virtual bool hasAudioInput() const = 0;
    // Records mono 16-bit WAV into the file until stopped; false, with the reason, when the
    // microphone cannot start.
    virtual bool startRecording(const QString& wavPath, QString* error) = 0;
    // The length recorded in milliseconds, or -1 when nothing was written.
    virtual qint64 stopRecording() = 0;
    virtual void cancelRecording() = 0;

    // A widget that plays the film at once; `ended` runs on the main thread when it has ended.
    virtual QWidget* createVideoPlayer(const QString& path, QWidget* parent, std::function<void()> ended) = 0;

    // The computer's cameras; a camera whose device the user may not open counts as denied.
    virtual CameraAvailability cameraAvailability() const = 0;
    // The camera facing away from the user, else the one facing him; null, with the reason for
    // the user, when none opens.
    virtual CameraFeed* openCamera(QString* reason) = 0;

    // The module's instance, or null (with the reason) when it cannot be loaded.
    static MediaDevices* load(QString* error = nullptr);
};

#define QuenvarMediaDevices_iid "org.quenvar.MediaDevices/2"
Q_DECLARE_INTERFACE(MediaDevices, QuenvarMediaDevices_iid)
