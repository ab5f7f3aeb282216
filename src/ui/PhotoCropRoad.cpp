#include "ui/PhotoCropRoad.h"

#include "platform/kit/StatusBar.h"
#include "platform/kit/ViewController.h"
#include "ui/CommonHelp.h"
#include "ui/PictureScaling.h"

PhotoCropRoad::PhotoCropRoad(ViewController* form, Taken shown, Taken settled)
    : QObject(form), m_form(form), m_shown(std::move(shown)), m_settled(std::move(settled))
{
}

void PhotoCropRoad::setCropFrame(const QRectF& frame, bool isResizeable)
{
    m_cropFrame = frame;
    m_isResizeable = isResizeable;
    m_scalesPicture = false;
}

void PhotoCropRoad::takePhoto(int source)
{
    if (source != 0 && source != 1)
        return;
    CommonHelp::takePhotoWithType(source, m_form, this);
}

void PhotoCropRoad::imagePickerControllerDidFinishPickingImage(ImagePickerController*, const QImage& image)
{
    const QImage scaled = m_scalesPicture ? PictureScaling::scaledToMaxSize(image) : image;
    m_form->dismissViewController(true, [this, scaled] {
        auto* cropper = new HeadImageCropper(scaled, m_cropFrame, 1, m_isResizeable);
        cropper->setDelegate(this);
        m_cropper = cropper;
        m_form->presentViewController(cropper, true);
    });
}

void PhotoCropRoad::imagePickerControllerDidCancel(ImagePickerController*)
{
    m_form->dismissViewController(true);
}

void PhotoCropRoad::imageCropperDidFinished(HeadImageCropper*, const QImage& editedImage)
{
    if (m_shown)
        m_shown(editedImage);
    // The forms' bars carry light texts; the picker may have left the status bar otherwise.
    StatusBar::setHidden(false);
    StatusBar::setStyle(StatusBar::Style::LightContent, true);
    m_form->dismissViewController(true, [this, editedImage] {
        if (m_settled)
            m_settled(editedImage);
    });
}

void PhotoCropRoad::imageCropperDidCancel(HeadImageCropper*)
{
    m_form->dismissViewController(true);
}
