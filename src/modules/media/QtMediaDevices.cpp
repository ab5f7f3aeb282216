#include "modules/media/QtMediaDevices.h"

#include "modules/media/QtCameraFeed.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioOutput>
#include <QAudioSource>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoWidget>
#include <QtEndian>

namespace {

const int kWavHeaderBytes = 44;

QByteArray wavHeader(int sampleRate, quint32 dataBytes)
{
    QByteArray header(kWavHeaderBytes, '\0');
    char* h = header.data();
    auto put32 = [](char* at, quint32 value) { qToLittleEndian<quint32>(value, at); };
    auto put16 = [](char* at, quint16 value) { qToLittleEndian<quint16>(value, at); };
    memcpy(h, "RIFF", 4);
    put32(h + 4, 36 + dataBytes);
    memcpy(h + 8, "WAVEfmt ", 8);
    put32(h + 16, 16);
    put16(h + 20, 1);  // PCM
    put16(h + 22, 1);  // mono
    put32(h + 24, quint32(sampleRate));
    put32(h + 28, quint32(sampleRate) * 2);
    put16(h + 32, 2);
    put16(h + 34, 16);
    memcpy(h + 36, "data", 4);
    put32(h + 40, dataBytes);
    return header;
}

} // namespace

bool QtMediaDevices::hasAudioInput() const
{
    return !QMediaDevices::audioInputs().isEmpty();
}

bool QtMediaDevices::startRecording(const QString& wavPath, QString* error)
{
    cancelRecording();
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) {
        if (error)
            *error = QStringLiteral("没有可用的麦克风");
        return false;
    }
    QAudioFormat format;
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    format.setSampleRate(qBound(8000, device.preferredFormat().sampleRate(), 48000));
    m_sampleRate = format.sampleRate();
    m_file.setFileName(wavPath);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error)
            *error = m_file.errorString();
        return false;
    }
    m_file.write(wavHeader(m_sampleRate, 0));
    m_source = new QAudioSource(device, format, this);
    m_source->start(&m_file);
    return true;
}

void QtMediaDevices::finishFile()
{
    if (m_source) {
        m_source->stop();
        m_source->deleteLater();
    }
    if (!m_file.isOpen())
        return;
    const quint32 dataBytes = quint32(qMax<qint64>(0, m_file.size() - kWavHeaderBytes));
    m_file.seek(0);
    m_file.write(wavHeader(m_sampleRate, dataBytes));
    m_file.close();
}

qint64 QtMediaDevices::stopRecording()
{
    if (!m_file.isOpen())
        return -1;
    finishFile();
    const qint64 dataBytes = m_file.size() - kWavHeaderBytes;
    if (dataBytes <= 0 || m_sampleRate <= 0)
        return -1;
    return dataBytes * 1000 / (qint64(m_sampleRate) * 2);
}

void QtMediaDevices::cancelRecording()
{
    const bool recording = m_file.isOpen();
    finishFile();
    if (recording)
        QFile::remove(m_file.fileName());
}

QWidget* QtMediaDevices::createVideoPlayer(const QString& path, QWidget* parent, std::function<void()> ended)
{
    auto* video = new QVideoWidget(parent);
    auto* player = new QMediaPlayer(video);
    auto* audio = new QAudioOutput(player);
    player->setAudioOutput(audio);
    player->setVideoOutput(video);
    QObject::connect(player, &QMediaPlayer::mediaStatusChanged, video, [ended](QMediaPlayer::MediaStatus status) {
        if ((status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia) && ended)
            ended();
    });
    player->setSource(QUrl::fromLocalFile(path));
    player->play();
    return video;
}

CameraAvailability QtMediaDevices::cameraAvailability() const
{
    return QtCameraFeed::availability();
}

CameraFeed* QtMediaDevices::openCamera(QString* reason)
{
    const QCameraDevice device = QtCameraFeed::preferredDevice();
    if (device.isNull()) {
        if (reason)
            *reason = QtCameraFeed::availability().denied ? QStringLiteral("相机权限已被关闭") : QStringLiteral("没有可用的相机");
        return nullptr;
    }
    return new QtCameraFeed(device);
}
