#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

// Where the head-image cropper lets a picture settle around its crop rectangle. The picture is
// fitted to the rectangle's width; unless it is resizeable it springs back to a size between
// the fitted one and `limitRatio` times that; and it always moves back to cover the rectangle.
class CropFrameMath
{
public:
    CropFrameMath(const QSizeF& imageSize, const QRectF& cropFrame, double limitRatio, bool resizeable);

    QRectF cropFrame() const { return m_crop; }
    // The picture at the crop width, centred vertically on the rectangle.
    QRectF fittedFrame() const { return m_fitted; }
    QRectF largestFrame() const { return m_largest; }

    // Keeps the centre; clamps the size between the fitted and the largest one.
    QRectF handleScaleOverflow(const QRectF& frame) const;
    // Moves the frame (same size) so that it covers the crop rectangle where it can.
    QRectF handleBorderOverflow(const QRectF& frame) const;
    // After a pinch: size first, then position.
    QRectF settleAfterPinch(const QRectF& frame) const { return handleBorderOverflow(handleScaleOverflow(frame)); }

    // A drag moves the picture by the finger's travel times this factor per axis: the farther
    // the picture's centre is from the crop centre, the stiffer (and past a point, backwards).
    QPointF panFactor(const QRectF& frame) const;

private:
    QRectF m_crop;
    QRectF m_fitted;
    QRectF m_largest;
    bool m_resizeable;
};
