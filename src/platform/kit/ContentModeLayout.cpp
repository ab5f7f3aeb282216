#include "platform/kit/ContentModeLayout.h"

namespace ContentModeLayout {

QRectF rectFor(ImageView::ContentMode mode, const QSizeF& imageSize, const QRectF& frame)
{
    if (imageSize.isEmpty() || frame.isEmpty() || mode == ImageView::ContentMode::ScaleToFill)
        return frame;
    QSizeF size = imageSize;
    if (mode == ImageView::ContentMode::AspectFit)
        size.scale(frame.size(), Qt::KeepAspectRatio);
    else if (mode == ImageView::ContentMode::AspectFill)
        size.scale(frame.size(), Qt::KeepAspectRatioByExpanding);
    QRectF rect(QPointF(), size);
    rect.moveCenter(frame.center());
    return rect;
}

} // namespace ContentModeLayout
