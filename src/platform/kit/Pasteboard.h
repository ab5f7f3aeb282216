#pragma once

#include <QImage>
#include <QString>

// The system pasteboard (the clipboard), as the phone's screens use it: copy a text or a
// picture, read back what is there.
class Pasteboard
{
public:
    static QString string();
    static void setString(const QString& text);
    static QImage image();
    static void setImage(const QImage& image);
    static bool hasString();
};
