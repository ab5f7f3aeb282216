#include "platform/kit/MultiPhotoPickerController.h"

#include "platform/foundation/FullColourImage.h"
#include "platform/kit/PictureFileDialog.h"

#include <QFileDialog>

namespace {
QPointer<MultiPhotoPickerController>& shared()
{
    static QPointer<MultiPhotoPickerController> instance;
    return instance;
}
} // namespace

MultiPhotoPickerController* MultiPhotoPickerController::sharedInstance()
{
    if (!shared())
        shared() = new MultiPhotoPickerController;
    return shared();
}

MultiPhotoPickerController::MultiPhotoPickerController(QWidget* parent) : ViewController(parent)
{
    setObjectName(QStringLiteral("multiPhotoPicker"));
}

void MultiPhotoPickerController::showFirstAlbum()
{
    m_showingAlbum = true;
    if (!m_files) {
        m_files = PictureFileDialog::embed(this, QFileDialog::ExistingFiles);
        connect(m_files, &QFileDialog::filesSelected, this, &MultiPhotoPickerController::pickFiles);
        connect(m_files, &QFileDialog::rejected, this, &MultiPhotoPickerController::cancel);
    }
}

void MultiPhotoPickerController::resizeEvent(QResizeEvent* event)
{
    ViewController::resizeEvent(event);
    if (m_files)
        m_files->setGeometry(rect());
}

void MultiPhotoPickerController::pickFiles(const QStringList& paths)
{
    QList<PhotoAsset> chosen;
    for (const QString& path : paths) {
        const QImage image = FullColourImage::of(QImage(path));
        if (!image.isNull())
            chosen.append({path, image});
    }
    pick(chosen);
}

void MultiPhotoPickerController::pick(const QList<PhotoAsset>& chosen)
{
    QList<PhotoAsset> result = m_selected;
    for (const PhotoAsset& asset : chosen)
        if (result.size() < m_maximum && !result.contains(asset))
            result.append(asset);
    MultiPhotoPickerDelegate* delegate = m_delegate;
    dismissViewController(true);
    if (delegate)
        delegate->assetPickerControllerDidFinishPickingAssets(this, result);
}

void MultiPhotoPickerController::cancel()
{
    MultiPhotoPickerDelegate* delegate = m_delegate;
    dismissViewController(true);
    if (delegate)
        delegate->assetPickerControllerDidCancel(this);
}
