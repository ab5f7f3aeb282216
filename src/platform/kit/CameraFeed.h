#pragma once

#include <QImage>
#include <QString>

#include <functional>

// What the cameras of the device offer: a camera facing away from the user (the rear one of a
// phone; a computer's only camera counts as one) and one facing him, whether they take still
// pictures, and whether the user withheld the right to use them.
struct CameraAvailability {
    bool rear = false;
    bool front = false;
    bool stills = false;
    bool denied = false;
};

// One open camera: its pictures while it runs, and a still taken on request. Everything is told
// on the main thread through the handlers given to start(), until the feed is destroyed.
class CameraFeed
{
public:
    struct Handlers {
        // The viewfinder's latest picture.
        std::function<void(const QImage& frame)> frame;
        // The still capture() asked for.
        std::function<void(const QImage& still)> captured;
        // The camera stopped, or a still could not be taken; the text is for the user.
        std::function<void(const QString& reason)> failed;
    };

    virtual ~CameraFeed() = default;
    virtual void start(Handlers handlers) = 0;
    virtual void capture() = 0;
};
