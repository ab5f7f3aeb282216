#include "diet/submissions/SubmissionPictureBlock.h"

#include "diet/submissions/SubmissionFormRows.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/ViewController.h"
#include "ui/CommonHelp.h"
#include "ui/ImageLibrary.h"
#include "ui/PhotoCropRoad.h"

#include <QUrl>

SubmissionPictureBlock::SubmissionPictureBlock(ViewController* form, QWidget* parent, const QRect& frame)
    : QObject(form), m_form(form), m_photos(new PhotoCropRoad(form, [this](const QImage& cropped) {
          m_view->setImage(cropped);
          m_hasPicture = true;
      }))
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
    // The picture may be sent on again with the form: kept at the screen's size, not the block's.
    m_view->setImageWithURL(QUrl(url), placeholder(),
                            ImageDownloader::RetryFailed | ImageDownloader::RefreshCached | ImageDownloader::AtScreenSize);
}

void SubmissionPictureBlock::tapped()
{
    m_form->setFocusPolicy(Qt::StrongFocus);
    m_form->setFocus();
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
    m_photos->takePhoto(index);
}

HeadImageCropper* SubmissionPictureBlock::cropper() const
{
    return m_photos->cropper();
}
