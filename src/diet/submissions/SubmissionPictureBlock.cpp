#include "diet/submissions/SubmissionPictureBlock.h"

#include "diet/submissions/SubmissionFormRows.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/StatusBar.h"
#include "platform/kit/ViewController.h"
#include "ui/CommonHelp.h"
#include "ui/ImageLibrary.h"
#include "ui/PictureScaling.h"

#include <QUrl>

SubmissionPictureBlock::SubmissionPictureBlock(ViewController* form, QWidget* parent, const QRect& frame)
    : QObject(form), m_form(form)
{
    m_block = CommonHelp::createViewWithFrame(QRectF(frame), SubmissionFormRows::rowColor(), parent);
    m_block->setObjectName(QStringLiteral("uploadImageBackView"));
    m_view = new ImageView(m_block);
    m_view->setObjectName(QStringLiteral("uploadImageView"));
    m_view->setGeometry(120, 10, 80, 80);
    m_view->setCornerRadius(40);
    m_view->setMasksToBounds(true);
    m_view->setContentMode(ImageView::ContentMode::AspectFill);
    m_view->setImage(placeholder());
    m_view->show();
    Button* tap = CommonHelp::createButtonWithFrameAndImageName(QRectF(120, 10, 80, 80), QString(),
                                                                [this] { tapped(); }, this, m_block);
    tap->setObjectName(QStringLiteral("uploadImageButton"));
}

QImage SubmissionPictureBlock::placeholder()
{
    return ImageLibrary::imageNamed(QStringLiteral("dietAndSport_common_uploadImage.png"));
}

QImage SubmissionPictureBlock::picture() const
{
    return m_hasPicture ? m_view->image() : QImage();
}

void SubmissionPictureBlock::showSavedPicture(const QString& url)
{
    m_url = url;
    m_hasPicture = true;
    m_view->setImageWithURL(QUrl(url), placeholder(), ImageDownloader::RetryFailed | ImageDownloader::RefreshCached);
}

void SubmissionPictureBlock::tapped()
{
    if (QWidget* focused = m_form->focusWidget())
        focused->clearFocus();
    AlertView* sheet = AlertView::actionSheet(
        QString(), QStringLiteral("取消"), QString(),
        {QStringLiteral("拍照"), QStringLiteral("从相册中选取"), QStringLiteral("删除图片")},
        [this](int index) { sheetAnswered(index); });
    sheet->show();
}

void SubmissionPictureBlock::sheetAnswered(int index)
{
    if (index == 2) {
        m_view->setImage(placeholder());
        m_hasPicture = false;
        // A deleted picture must not come back with the next save either.
        m_url.clear();
        return;
    }
    if (index != 0 && index != 1)
        return;
    CommonHelp::takePhotoWithType(index, m_form);
    if (auto* picker = qobject_cast<ImagePickerController*>(m_form->presentedViewController()))
        picker->setDelegate(this);
}

void SubmissionPictureBlock::imagePickerControllerDidFinishPickingImage(ImagePickerController*, const QImage& image)
{
    const QImage scaled = PictureScaling::scaledToMaxSize(image);
    m_form->dismissViewController(true, [this, scaled] {
        auto* cropper = new HeadImageCropper(scaled, QRectF(0, cropTop, 320, 320), 1, false);
        cropper->setDelegate(this);
        m_cropper = cropper;
        m_form->presentViewController(cropper, true);
    });
}

void SubmissionPictureBlock::imagePickerControllerDidCancel(ImagePickerController*)
{
    m_form->dismissViewController(true);
}

void SubmissionPictureBlock::imageCropperDidFinished(HeadImageCropper*, const QImage& editedImage)
{
    m_view->setImage(editedImage);
    m_hasPicture = true;
    StatusBar::setHidden(false);
    StatusBar::setStyle(StatusBar::Style::LightContent, true);
    m_form->dismissViewController(true);
}

void SubmissionPictureBlock::imageCropperDidCancel(HeadImageCropper*)
{
    m_form->dismissViewController(true);
}
