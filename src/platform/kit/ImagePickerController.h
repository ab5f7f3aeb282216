#pragma once

#include "platform/kit/DelegatePointer.h"
#include "platform/kit/ViewController.h"

#include <QImage>
#include <QPointer>
#include <QStringList>

class CameraCaptureView;
class ImagePickerController;
class QFileDialog;

class ImagePickerControllerDelegate : public KitDelegate
{
public:
    virtual ~ImagePickerControllerDelegate() = default;
    virtual void imagePickerControllerDidFinishPickingImage(ImagePickerController* picker, const QImage& image) {}
    virtual void imagePickerControllerDidCancel(ImagePickerController* picker) {}
};

// Picks one picture: from the album, a file picker shown inside the window, or with the camera,
// the camera's screen (CameraCaptureView) of the app's camera source (CameraSource). Tests answer
// it with pick() or cancel() too. Like the phone's picker it leaves dismissing to its delegate;
// without a delegate it dismisses itself.
class ImagePickerController : public ViewController
{
    Q_OBJECT
public:
    enum class SourceType { PhotoLibrary, Camera, SavedPhotosAlbum };
    enum class CameraDevice { Rear, Front };
    enum class CameraAuthorization { NotDetermined, Restricted, Denied, Authorized };
    enum class ModalPresentationStyle { FullScreen, OverCurrentContext };

    // What the device offers: a photo library of still pictures, and the cameras of the camera
    // source, unless a test gave other capabilities.
    struct DeviceCapabilities {
        bool photoLibrary = true;
        bool camera = false;
        bool rearCamera = false;
        bool frontCamera = false;
        QStringList cameraMediaTypes;
        QStringList libraryMediaTypes = {mediaTypeImage()};
        CameraAuthorization cameraAuthorization = CameraAuthorization::NotDetermined;
    };

    static QString mediaTypeImage();  // "public.image"
    static QString mediaTypeMovie();  // "public.movie"
    static bool isSourceTypeAvailable(SourceType type);
    static bool isCameraDeviceAvailable(CameraDevice device);
    static QStringList availableMediaTypesForSourceType(SourceType type);
    static CameraAuthorization cameraAuthorizationStatus();
    static DeviceCapabilities deviceCapabilities();
    static void setDeviceCapabilities(const DeviceCapabilities& capabilities);
    // Back to the album and the camera source's cameras.
    static void resetDeviceCapabilities();

    explicit ImagePickerController(QWidget* parent = nullptr);

    SourceType sourceType() const { return m_sourceType; }
    void setSourceType(SourceType type) { m_sourceType = type; }
    QStringList mediaTypes() const { return m_mediaTypes; }
    void setMediaTypes(const QStringList& types) { m_mediaTypes = types; }
    ModalPresentationStyle modalPresentationStyle() const { return m_presentationStyle; }
    void setModalPresentationStyle(ModalPresentationStyle style) { m_presentationStyle = style; }
    ImagePickerControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(ImagePickerControllerDelegate* delegate) { m_delegate = delegate; }

    // The camera's screen while the source is the camera, else null.
    CameraCaptureView* cameraView() const;

    // The user's answers.
    void pick(const QImage& image);
    void pickFile(const QString& path);
    void cancel();

    void viewDidLoad() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    SourceType m_sourceType = SourceType::PhotoLibrary;
    QStringList m_mediaTypes = {mediaTypeImage()};
    ModalPresentationStyle m_presentationStyle = ModalPresentationStyle::FullScreen;
    DelegatePointer<ImagePickerControllerDelegate> m_delegate;
    QPointer<QFileDialog> m_files;
    QPointer<CameraCaptureView> m_camera;
};
