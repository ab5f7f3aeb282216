#pragma once

#include "ui/HeadImageCropper.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>

class ImageView;
class PhotoCropRoad;
class ViewController;

// How a form's round head image is given a picture: a tap opens the sheet (camera, album,
// delete); a picked photo is scaled, cut square in the cropper, shown, and written as PNG to
// the head-image file the form's request uploads. The form reads the flag it sends as
// "avatar_have_flag": "1" once the file holds this form's picture.
class HeadImageRoad : public QObject
{
    Q_OBJECT
public:
    struct Member {
        QStringList sheetTitles;  // camera, album, delete
        QString cancelTitle;
        std::optional<QString> openingFlag;  // nothing: the key is left out until a picture is saved
        QString deletedFlag;
        // The profile form refuses the sheet while a field is edited or for a member with an
        // account of his own.
        std::function<bool()> maySheetOpen;
    };
    static Member profileForm(std::function<bool()> maySheetOpen);
    static Member registrationForm();
    static Member qqProfileForm();

    HeadImageRoad(ViewController* form, ImageView* headImageView, QWidget* sheetParent, Member member);

    std::optional<QString> flag() const { return m_flag; }

    // The sheet offers "删除头像" only while the form shows a head picture of the user's own.
    void editPortrait();
    void actionSheetClicked(int index);
    // The form shows a head picture the server keeps for the user (or none).
    void setHasPicture(bool has) { m_hasPicture = has; }
    bool hasPicture() const { return m_hasPicture; }
    // A picture that arrived without the cropper (the QQ picture): shown and written as is.
    void takeDownloadedPicture(const QImage& picture);

    // The round, bordered, shadowed look of a form's head image, showing the placeholder.
    static void styleHeadImageView(ImageView* view, qreal borderWidth);
    static QImage placeholder();
    static void deleteHeadFile();
    static bool writeHeadFile(const QImage& picture);

    HeadImageCropper* cropper() const;

signals:
    void flagChanged();

private:
    void store(const QImage& picture);

    ViewController* m_form;
    QPointer<ImageView> m_view;
    QPointer<QWidget> m_sheetParent;
    Member m_member;
    std::optional<QString> m_flag;
    bool m_hasPicture = false;
    PhotoCropRoad* m_photos;
};
