#pragma once

#include "platform/kit/ImagePickerController.h"
#include "ui/HeadImageCropper.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRectF>

#include <functional>

class ViewController;

// A photo from the camera or the album on its way to a square picture: the picker's photo is
// brought to a shorter side of 320, cut in the cropper under a 320-point square 80 points from
// the top, and handed over. A cancel in the picker or the cropper changes nothing.
class PhotoCropRoad : public QObject, private ImagePickerControllerDelegate, private HeadImageCropperDelegate
{
    Q_OBJECT
public:
    using Taken = std::function<void(const QImage& cropped)>;

    static constexpr int cropTop = 80;

    // `shown` runs as the cropper confirms, `settled` once it has gone (either may be empty).
    PhotoCropRoad(ViewController* form, Taken shown, Taken settled = nullptr);

    // Another crop rectangle (in the window's points) and whether the cropper lets the picture
    // zoom past its limits; the photo then goes to the cropper as picked, unscaled.
    void setCropFrame(const QRectF& frame, bool isResizeable);

    // 0 the camera, 1 the album; any other source does nothing.
    void takePhoto(int source);
    HeadImageCropper* cropper() const { return m_cropper; }

private:
    void imagePickerControllerDidFinishPickingImage(ImagePickerController* picker, const QImage& image) override;
    void imagePickerControllerDidCancel(ImagePickerController* picker) override;
    void imageCropperDidFinished(HeadImageCropper* cropper, const QImage& editedImage) override;
    void imageCropperDidCancel(HeadImageCropper* cropper) override;

    ViewController* m_form;
    Taken m_shown;
    Taken m_settled;
    QPointer<HeadImageCropper> m_cropper;
    QRectF m_cropFrame{0, cropTop, 320, 320};
    bool m_isResizeable = false;
    bool m_scalesPicture = true;
};
