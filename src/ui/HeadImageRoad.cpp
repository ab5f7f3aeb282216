#include "ui/HeadImageRoad.h"

#include "api/HeadImageFile.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/LayerShadow.h"
#include "platform/kit/StatusBar.h"
#include "platform/kit/ViewController.h"
#include "ui/CommonHelp.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/Localizable.h"
#include "ui/PictureScaling.h"
#include "ui/ThemeColor.h"

#include <QFile>
#include <QSaveFile>

HeadImageRoad::Member HeadImageRoad::profileForm(std::function<bool()> maySheetOpen)
{
    return {{QStringLiteral("拍照"), QStringLiteral("从相册中选取"), QStringLiteral("删除头像")},
            QStringLiteral("取消"),
            QStringLiteral("0"),
            QStringLiteral("2"),
            std::move(maySheetOpen)};
}

HeadImageRoad::Member HeadImageRoad::registrationForm()
{
    return {{Localizable::text(QStringLiteral("RegisterViewController_camera")),
             Localizable::text(QStringLiteral("RegisterViewController_fromPhoto")),
             Localizable::text(QStringLiteral("RegisterViewController_deletePhoto"))},
            Localizable::text(QStringLiteral("cancel")),
            QStringLiteral("0"),
            QStringLiteral("2"),
            nullptr};
}

HeadImageRoad::Member HeadImageRoad::qqProfileForm()
{
    return {{QStringLiteral("拍照"), QStringLiteral("从相册中选取"), QStringLiteral("删除头像")},
            QStringLiteral("取消"),
            std::nullopt,
            QStringLiteral("0"),
            nullptr};
}

HeadImageRoad::HeadImageRoad(ViewController* form, ImageView* headImageView, QWidget* sheetParent, Member member)
    : QObject(form), m_form(form), m_view(headImageView), m_sheetParent(sheetParent), m_member(std::move(member)),
      m_flag(m_member.openingFlag)
{
}

QImage HeadImageRoad::placeholder()
{
    return ImageHelpers::imageWithLuminosityColor(ImageLibrary::imageNamed(QStringLiteral("common_addHeadImage.png")),
                                                  ThemeColor::gloablTextColor());
}

void HeadImageRoad::styleHeadImageView(ImageView* view, qreal borderWidth)
{
    view->setCornerRadius(view->height() / 2.0);
    view->setMasksToBounds(true);
    view->setContentMode(ImageView::ContentMode::AspectFill);
    view->setBackgroundColor(Qt::black);
    view->setBorderWidth(borderWidth);
    view->setBorderColor(ThemeColor::gloablTextColor());
    LayerShadow::apply(view, Qt::black, QPointF(4, 4), 0.5, 2);
    view->setImage(placeholder());
}

void HeadImageRoad::deleteHeadFile()
{
    QFile::remove(HeadImageFile::path());
}

bool HeadImageRoad::writeHeadFile(const QImage& picture)
{
    deleteHeadFile();
    QSaveFile file(HeadImageFile::path());
    return file.open(QIODevice::WriteOnly) && picture.save(&file, "PNG") && file.commit();
}

void HeadImageRoad::editPortrait()
{
    if (m_member.maySheetOpen && !m_member.maySheetOpen())
        return;
    AlertView* sheet = AlertView::actionSheet(QString(), m_member.cancelTitle, QString(), m_member.sheetTitles,
                                              [this](int index) { actionSheetClicked(index); });
    sheet->show();
}

void HeadImageRoad::actionSheetClicked(int index)
{
    if (index == 2) {
        if (m_view)
            m_view->setImage(placeholder());
        // The cropped picture would still be sent with the next save; a deleted head image
        // must not reach the server.
        deleteHeadFile();
        m_flag = m_member.deletedFlag;
        emit flagChanged();
        return;
    }
    if (index != 0 && index != 1)
        return;
    CommonHelp::takePhotoWithType(index, m_form);
    if (auto* picker = qobject_cast<ImagePickerController*>(m_form->presentedViewController()))
        picker->setDelegate(this);
}

void HeadImageRoad::imagePickerControllerDidFinishPickingImage(ImagePickerController*, const QImage& image)
{
    const QImage scaled = PictureScaling::scaledToMaxSize(image);
    m_form->dismissViewController(true, [this, scaled] {
        auto* cropper = new HeadImageCropper(scaled, QRectF(0, cropTop, 320, 320), 1, false);
        cropper->setDelegate(this);
        m_cropper = cropper;
        m_form->presentViewController(cropper, true);
    });
}

void HeadImageRoad::imagePickerControllerDidCancel(ImagePickerController*)
{
    m_form->dismissViewController(true);
}

void HeadImageRoad::imageCropperDidFinished(HeadImageCropper*, const QImage& editedImage)
{
    if (m_view)
        m_view->setImage(editedImage);
    // The forms' bars carry light texts; the picker may have left the status bar otherwise.
    StatusBar::setHidden(false);
    StatusBar::setStyle(StatusBar::Style::LightContent, true);
    m_form->dismissViewController(true, [this, editedImage] { store(editedImage); });
}

void HeadImageRoad::imageCropperDidCancel(HeadImageCropper*)
{
    m_form->dismissViewController(true);
}

void HeadImageRoad::takeDownloadedPicture(const QImage& picture)
{
    if (m_view)
        m_view->setImage(picture);
    store(picture);
}

void HeadImageRoad::store(const QImage& picture)
{
    if (!writeHeadFile(picture))
        return;
    m_flag = QStringLiteral("1");
    emit flagChanged();
}
