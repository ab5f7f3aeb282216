#include "ui/CropFrameMath.h"

#include <cmath>

CropFrameMath::CropFrameMath(const QSizeF& imageSize, const QRectF& cropFrame, double limitRatio, bool resizeable)
    : m_crop(cropFrame), m_resizeable(resizeable)
{
    const double fittedHeight =
        imageSize.width() > 0 ? imageSize.height() * cropFrame.width() / imageSize.width() : cropFrame.height();
    m_fitted = QRectF(cropFrame.x(), cropFrame.y() + (cropFrame.height() - fittedHeight) / 2, cropFrame.width(),
                      fittedHeight);
    m_largest = QRectF(0, 0, limitRatio * m_fitted.width(), limitRatio * m_fitted.height());
}

QRectF CropFrameMath::handleScaleOverflow(const QRectF& frame) const
{
    if (m_resizeable)
        return frame;
    const QPointF centre = frame.center();
    QSizeF size = frame.size();
    if (size.width() < m_fitted.width())
        size = m_fitted.size();
    if (size.width() > m_largest.width())
        size = m_largest.size();
    QRectF settled(QPointF(), size);
    settled.moveCenter(centre);
    return settled;
}

QRectF CropFrameMath::handleBorderOverflow(const QRectF& frame) const
{
    QRectF f = frame;
    const QRectF& c = m_crop;
    if (f.x() > c.x())
        f.moveLeft(c.x());
    if (f.right() < c.right())
        f.moveLeft(c.right() - f.width());
    if (f.y() > c.y())
        f.moveTop(c.y());
    if (f.bottom() < c.bottom())
        f.moveTop(c.bottom() - f.height());
    // A wide picture lower than the rectangle sits centred on it rather than against an edge.
    if (f.width() > f.height() && f.height() <= c.height())
        f.moveTop(c.y() + (c.height() - f.height()) / 2);
    return f;
}

QPointF CropFrameMath::panFactor(const QRectF& frame) const
{
    const QPointF c = m_crop.center();
    const double s = frame.width() / m_crop.width();
    const QPointF centre = frame.center();
    return QPointF(1 - std::fabs(c.x() - centre.x()) / (s * c.x()), 1 - std::fabs(c.y() - centre.y()) / (s * c.y()));
}
