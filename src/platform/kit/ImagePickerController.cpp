#include "platform/kit/ImagePickerController.h"

#include "platform/foundation/FullColourImage.h"
#include "platform/kit/CameraCaptureView.h"
#include "platform/kit/CameraSource.h"
#include "platform/kit/PictureFileDialog.h"

#include <QFileDialog>

#include <optional>

namespace {

std::optional<ImagePickerController::DeviceCapabilities>& given()
{
    static std::optional<ImagePickerController::DeviceCapabilities> c;
    return c;
}

// What the device offers: what a test gave, else the album and the camera source's cameras. The
// cameras are asked only by questions about them, so the album's never loads the media module.
ImagePickerController::DeviceCapabilities capabilities(bool askCameras = true)
{
    if (given())
        return *given();
    ImagePickerController::DeviceCapabilities c;
    if (!askCameras)
        return c;
    const CameraAvailability cameras = CameraSource::current().availability();
    c.camera = cameras.rear || cameras.front;
    c.rearCamera = cameras.rear;
    c.frontCamera = cameras.front;
    if (cameras.stills)
        c.cameraMediaTypes = {ImagePickerController::mediaTypeImage()};
    c.cameraAuthorization = cameras.denied ? ImagePickerController::CameraAuthorization::Denied
                            : c.camera     ? ImagePickerController::CameraAuthorization::Authorized
                                           : ImagePickerController::CameraAuthorization::NotDetermined;
    return c;
}

} // namespace

QString ImagePickerController::mediaTypeImage() { return QStringLiteral("public.image"); }
QString ImagePickerController::mediaTypeMovie() { return QStringLiteral("public.movie"); }

bool ImagePickerController::isSourceTypeAvailable(SourceType type)
{
    return type == SourceType::Camera ? capabilities().camera : capabilities(false).photoLibrary;
}

bool ImagePickerController::isCameraDeviceAvailable(CameraDevice device)
{
    return device == CameraDevice::Rear ? capabilities().rearCamera : capabilities().frontCamera;
}

QStringList ImagePickerController::availableMediaTypesForSourceType(SourceType type)
{
    if (!isSourceTypeAvailable(type))
        return {};
    return type == SourceType::Camera ? capabilities().cameraMediaTypes : capabilities(false).libraryMediaTypes;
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
    given() = c;
}

void ImagePickerController::resetDeviceCapabilities()
{
    given().reset();
}

ImagePickerController::ImagePickerController(QWidget* parent) : ViewController(parent)
{
    setObjectName(QStringLiteral("imagePicker"));
}

void ImagePickerController::viewDidLoad()
{
    if (m_sourceType == SourceType::Camera) {
        m_camera = new CameraCaptureView(this);
        m_camera->setGeometry(rect());
        connect(m_camera, &CameraCaptureView::photoChosen, this, &ImagePickerController::pick);
        connect(m_camera, &CameraCaptureView::cancelled, this, &ImagePickerController::cancel);
        m_camera->start();
        return;
    }
    m_files = PictureFileDialog::embed(this, QFileDialog::ExistingFile);
    connect(m_files, &QFileDialog::fileSelected, this, &ImagePickerController::pickFile);
    connect(m_files, &QFileDialog::rejected, this, &ImagePickerController::cancel);
}

CameraCaptureView* ImagePickerController::cameraView() const
{
    return m_camera;
}

void ImagePickerController::resizeEvent(QResizeEvent* event)
{
    ViewController::resizeEvent(event);
    if (m_files)
        m_files->setGeometry(rect());
    if (m_camera)
        m_camera->setGeometry(rect());
}

void ImagePickerController::pickFile(const QString& path)
{
    const QImage image = FullColourImage::of(QImage(path));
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
