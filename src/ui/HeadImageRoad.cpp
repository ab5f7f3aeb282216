#include "ui/HeadImageRoad.h"

#include "api/HeadImageFile.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/LayerShadow.h"
#include "platform/kit/ViewController.h"
#include "ui/CommonHelp.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/Localizable.h"
#include "ui/PhotoCropRoad.h"
#include "ui/ThemeColor.h"

#include <QFile>
#include <QBuffer>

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
      m_flag(m_member.openingFlag),
      m_photos(new PhotoCropRoad(
          form,
          [this](const QImage& cropped) {
              if (m_view)
                  m_view->setImage(cropped);
          },
          [this](const QImage& cropped) { store(cropped); }))
{
}

HeadImageCropper* HeadImageRoad::cropper() const
{
    return m_photos->cropper();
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
    QByteArray bytes;
    QBuffer buffer(&bytes);
    return buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "PNG")
        && AtomicFile::write(HeadImageFile::path(), bytes.constData(), bytes.size());
}

void HeadImageRoad::editPortrait()
{
    if (m_member.maySheetOpen && !m_member.maySheetOpen())
        return;
    QStringList titles = m_member.sheetTitles;
    if (!m_hasPicture)
        titles.removeLast();
    // The cancel button comes after the choices offered.
    const int offered = int(titles.size());
    AlertView* sheet = AlertView::actionSheet(QString(), m_member.cancelTitle, QString(), titles, [this, offered](int index) {
        if (index < offered)
            actionSheetClicked(index);
    });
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
        m_hasPicture = false;
        m_flag = m_member.deletedFlag;
        emit flagChanged();
        return;
    }
    m_photos->takePhoto(index);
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
    m_hasPicture = true;
    m_flag = QStringLiteral("1");
    emit flagChanged();
}
