#pragma once

#include "platform/kit/ImageView.h"

#include <QRectF>
#include <QSizeF>

// Where a picture of a size lands in a frame under a content mode.
namespace ContentModeLayout {

QRectF rectFor(ImageView::ContentMode mode, const QSizeF& imageSize, const QRectF& frame);

} // namespace ContentModeLayout
