#pragma once

#include "platform/kit/MediaDevices.h"

#include <QFile>
#include <QObject>
#include <QPointer>

class QAudioSource;

// The media module: records through QAudioSource into a WAV file, plays films in a
// QVideoWidget and opens the computer's cameras (QtCameraFeed).
class QtMediaDevices : public QObject, public MediaDevices
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QuenvarMediaDevices_iid)
    Q_INTERFACES(MediaDevices)
public:
    bool hasAudioInput() const override;
    bool startRecording(const QString& wavPath, QString* error) override;
    qint64 stopRecording() override;
    void cancelRecording() override;
    QWidget* createVideoPlayer(const QString& path, QWidget* parent, std::function<void()> ended) override;
    CameraAvailability cameraAvailability() const override;
    CameraFeed* openCamera(QString* reason) override;

private:
    void finishFile();

    QPointer<QAudioSource> m_source;
    QFile m_file;
    int m_sampleRate = 0;
};
