#pragma once

#include <QByteArray>
#include <QString>

// The head image the sign-up and profile screens leave in Documents ("default.jpg") for the
// multipart requests to send. This client only reads it.
class HeadImageFile
{
public:
    static QString fileName();  // "default.jpg"
    static QString path();
    static bool exists();
    // The file exists and holds a picture the phone could decode (PNG, JPEG, GIF, BMP, TIFF).
    static bool holdsReadableImage();
    static QByteArray bytes();
    // The content type its name gives ("image/jpeg").
    static QString contentType();
};
