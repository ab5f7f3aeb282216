#pragma once

#include "platform/foundation/FileReading.h"

#include <QByteArray>
#include <QString>

// The head image the sign-up and profile screens leave in Documents ("default.jpg") for the
// multipart requests to send. This client only reads it.
class HeadImageFile
{
public:
    enum class Content {
        Absent,
        Image,          // a picture the phone could decode (PNG, JPEG, GIF, BMP, TIFF)
        NoImage,        // other bytes
        UnreadableNow,  // there, but the disk does not give it now: nothing is sent in its stead
    };

    static QString fileName();  // "default.jpg"
    static QString path();
    static bool exists();
    static Content content();
    static bool holdsReadableImage() { return content() == Content::Image; }
    static FileReading::Result read();
    // Empty when the file cannot be read.
    static QByteArray bytes() { return read().bytes; }
    // The content type its name gives ("image/jpeg").
    static QString contentType();
    // What a request that must carry the picture answers while the disk does not give it.
    static QString unreadableNowText();
};
