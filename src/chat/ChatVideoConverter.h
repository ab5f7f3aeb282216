#pragma once

#include <QObject>
#include <QString>

#include <functional>

// Makes a film fit to send with the ffmpeg program, off the main thread: an MPEG-4 file with its
// index at the front (the streams copied when they are already H.264 and AAC, else encoded),
// its length, and a thumbnail of its first frame. Only a finished file is reported as made.
class ChatVideoConverter
{
public:
    struct Result {
        bool ok = false;
        QString mp4Path;
        QString thumbnailPath;
        int seconds = 0;
        QString error;
    };

    // `done` runs on the main thread while `owner` lives.
    static void convert(const QString& sourcePath, const QString& mp4Path, QObject* owner,
                        std::function<void(const Result&)> done);
    // The program's name; tests may point at another.
    static void setProgram(const QString& ffmpeg, const QString& ffprobe);
};
