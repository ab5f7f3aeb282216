#include "api/UploadPicture.h"

#include "platform/foundation/FullColourImage.h"

#include <QBuffer>

#include <algorithm>
#include <cmath>

QImage UploadPicture::scaledForSubmission(const QImage& given)
{
    const QImage picture = FullColourImage::of(given);
    if (picture.isNull() || picture.width() < submissionSide)
        return picture;
    const double factor = double(submissionSide) / double(std::min(picture.width(), picture.height()));
    const QSize size(int(std::lround(picture.width() * factor)), int(std::lround(picture.height() * factor)));
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage UploadPicture::scaledForTopic(const QImage& picture)
{
    if (picture.isNull())
        return picture;
    return FullColourImage::of(picture).scaledToWidth(topicWidth, Qt::SmoothTransformation);
}

QByteArray UploadPicture::jpegData(const QImage& picture, double quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG", int(std::lround(std::clamp(quality, 0.0, 1.0) * 100)));
    return bytes;
}
