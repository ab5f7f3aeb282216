#pragma once

#include "platform/kit/ViewController.h"
#include "ui/CropFrameMath.h"

#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QRectF>

class Button;
class HeadImageCropper;
class ImageView;
class QTimer;
class QTouchEvent;
class QVariantAnimation;

class HeadImageCropperDelegate
{
public:
    virtual ~HeadImageCropperDelegate() = default;
    virtual void imageCropperDidFinished(HeadImageCropper* cropper, const QImage& editedImage) = 0;
    virtual void imageCropperDidCancel(HeadImageCropper* cropper) = 0;
};

// The modal screen on which a picked photo is moved and zoomed under a fixed crop rectangle.
// A drag anywhere moves the picture, two fingers (or the wheel) zoom it; when the fingers lift it
// settles covering the rectangle. Confirm hands the delegate what the screen shows inside the
// rectangle, one pixel per point; the client dismisses the cropper in either callback.
class HeadImageCropper : public ViewController
{
    Q_OBJECT
public:
    enum class GestureState { Began, Changed, Ended };

    HeadImageCropper(const QImage& image, const QRectF& cropFrame, int limitScaleRatio, bool isResizeable,
                     QWidget* parent = nullptr);

    void viewDidLoad() override;

    // Not owned.
    void setDelegate(HeadImageCropperDelegate* delegate) { m_delegate = delegate; }
    HeadImageCropperDelegate* delegate() const { return m_delegate; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    void confirm();
    void cancel();

    // The gesture actions: a scale step since the last one, a finger travel since the last one.
    void pinchView(qreal scale, GestureState state);
    void panView(const QPointF& translation, GestureState state);

    QImage getSubImage();

    QRectF cropFrame() const { return m_math.cropFrame(); }
    // Where the picture is shown now, in the cropper's coordinates.
    QRectF imageFrame() const { return m_frame; }
    QRectF latestFrame() const { return m_latestFrame; }
    Button* confirmButton() const { return m_confirmButton; }
    Button* cancelButton() const { return m_cancelButton; }

    static constexpr int settleMilliseconds = 300;

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void initView();
    void initControlBtn();
    void setImageFrame(const QRectF& frame);
    void settleTo(const QRectF& frame);
    void touched(QTouchEvent* event);

    QImage m_originalImage;
    CropFrameMath m_math;
    HeadImageCropperDelegate* m_delegate = nullptr;
    int m_tag = 0;
    QRectF m_frame;
    QRectF m_latestFrame;
    ImageView* m_showImgView = nullptr;
    QWidget* m_overlayView = nullptr;
    QWidget* m_ratioView = nullptr;
    Button* m_confirmButton = nullptr;
    Button* m_cancelButton = nullptr;
    QPointer<QVariantAnimation> m_settling;
    QTimer* m_wheelEnd = nullptr;
    bool m_panning = false;
    QPointF m_lastPanPoint;
    bool m_pinching = false;
    qreal m_pinchSpan = 0;
};
