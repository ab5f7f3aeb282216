#pragma once

#include <QByteArray>
#include <QString>

// What the header of a RIFF/WAVE file says: enough to know a sound's length without playing it.
struct WavFileInfo
{
    bool valid = false;
    QString error;  // why the file is not a usable WAV, when it is not
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    qint64 dataBytes = 0;
    qint64 durationMilliseconds = 0;

    static WavFileInfo fromData(const QByteArray& bytes);
    static WavFileInfo fromFile(const QString& path);
};
