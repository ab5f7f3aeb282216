#include "platform/kit/ImagePickerController.h"

#include "platform/kit/PictureFileDialog.h"

#include <QFileDialog>

namespace {
ImagePickerController::DeviceCapabilities& capabilities()
{
    static ImagePickerController::DeviceCapabilities c;
    return c;
}
} // namespace

QString ImagePickerController::mediaTypeImage() { return QStringLiteral("public.image"); }
QString ImagePickerController::mediaTypeMovie() { return QStringLiteral("public.movie"); }

bool ImagePickerController::isSourceTypeAvailable(SourceType type)
{
    return type == SourceType::Camera ? capabilities().camera : capabilities().photoLibrary;
}

bool ImagePickerController::isCameraDeviceAvailable(CameraDevice device)
{
    return device == CameraDevice::Rear ? capabilities().rearCamera : capabilities().frontCamera;
}

QStringList ImagePickerController::availableMediaTypesForSourceType(SourceType type)
{
    if (!isSourceTypeAvailable(type))
        return {};
    return type == SourceType::Camera ? capabilities().cameraMediaTypes : capabilities().libraryMediaTypes;
}

ImagePickerController::CameraAuthorization ImagePickerController::cameraAuthorizationStatus()
{
    return capabilities().cameraAuthorization;
}

ImagePickerController::DeviceCapabilities ImagePickerController::deviceCapabilities()
{
    return capabilities();
}

void ImagePickerController::setDeviceCapabilities(const DeviceCapabilities& c)
{
    capabilities() = c;
}

ImagePickerController::ImagePickerController(QWidget* parent) : ViewController(parent)
{
    setObjectName(QStringLiteral("imagePicker"));
}

void ImagePickerController::viewDidLoad()
{
    m_files = PictureFileDialog::embed(this, QFileDialog::ExistingFile);
    connect(m_files, &QFileDialog::fileSelected, this, &ImagePickerController::pickFile);
    connect(m_files, &QFileDialog::rejected, this, &ImagePickerController::cancel);
}

void ImagePickerController::resizeEvent(QResizeEvent* event)
{
    ViewController::resizeEvent(event);
    if (m_files)
        m_files->setGeometry(rect());
}

void ImagePickerController::pickFile(const QString& path)
{
    const QImage image(path);
    if (image.isNull()) {
        // Not a picture: stay open so the user can choose again.
        if (m_files)
            m_files->show();
        return;
    }
    pick(image);
}

void ImagePickerController::pick(const QImage& image)
{
    if (m_delegate)
        m_delegate->imagePickerControllerDidFinishPickingImage(this, image);
    else
        dismissViewController(true);
}

void ImagePickerController::cancel()
{
    if (m_delegate)
        m_delegate->imagePickerControllerDidCancel(this);
    else
        dismissViewController(true);
}
