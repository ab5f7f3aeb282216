#include "ui/PhotoCropRoad.h"

#include "platform/kit/StatusBar.h"
#include "platform/kit/ViewController.h"
#include "ui/CommonHelp.h"
#include "ui/PictureScaling.h"

PhotoCropRoad::PhotoCropRoad(ViewController* form, Taken shown, Taken settled)
    : QObject(form), m_form(form), m_shown(std::move(shown)), m_settled(std::move(settled))
{
}

void PhotoCropRoad::takePhoto(int source)
{
    if (source != 0 && source != 1)
        return;
    CommonHelp::takePhotoWithType(source, m_form);
    if (auto* picker = qobject_cast<ImagePickerController*>(m_form->presentedViewController()))
        picker->setDelegate(this);
}

void PhotoCropRoad::imagePickerControllerDidFinishPickingImage(ImagePickerController*, const QImage& image)
{
    const QImage scaled = PictureScaling::scaledToMaxSize(image);
    m_form->dismissViewController(true, [this, scaled] {
        auto* cropper = new HeadImageCropper(scaled, QRectF(0, cropTop, 320, 320), 1, false);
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
