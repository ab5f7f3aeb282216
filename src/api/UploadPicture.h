#pragma once

#include <QByteArray>
#include <QImage>

// How pictures are made ready for the cloud store: the library submission forms scale a picture
// to a shorter side of 320 before it is cropped and send it small; topic pictures are scaled to
// 400 wide; comment and circle pictures go as cropped, at full quality.
class UploadPicture
{
public:
    // The shorter side becomes 320 when the picture is at least 320 wide; a narrower picture is
    // returned unchanged.
    static QImage scaledForSubmission(const QImage& picture);
    // 400 wide, the height in proportion.
    static QImage scaledForTopic(const QImage& picture);

    // JPEG at a quality from 0 (smallest) to 1 (best).
    static QByteArray jpegData(const QImage& picture, double quality);

    static constexpr int submissionSide = 320;
    static constexpr int topicWidth = 400;
    static constexpr double submissionQuality = 0.1;
    static constexpr double fullQuality = 1.0;
};
