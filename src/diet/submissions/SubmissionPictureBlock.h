#pragma once

#include "platform/kit/ImagePickerController.h"
#include "ui/HeadImageCropper.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRect>

class ImageView;
class QWidget;
class ViewController;

// The round picture at the top of a submission form: a tap offers camera, album and deleting
// it; a picked photo is scaled to a shorter side of 320, cut square in the cropper and shown.
// The picture itself is the one the upload sends. A picture the form was saved with is shown
// from its address and counts as chosen; deleting it forgets the address too.
class SubmissionPictureBlock : public QObject, private ImagePickerControllerDelegate, private HeadImageCropperDelegate
{
    Q_OBJECT
public:
    static constexpr int cropTop = 80;

    // The block in `parent` at `frame`; the sheet shows over the window.
    SubmissionPictureBlock(ViewController* form, QWidget* parent, const QRect& frame);

    QWidget* block() const { return m_block; }
    ImageView* pictureView() const { return m_view; }
    HeadImageCropper* cropper() const { return m_cropper; }

    bool hasPicture() const { return m_hasPicture; }
    QImage picture() const;
    // The saved or last uploaded picture's address; empty: none.
    QString pictureUrl() const { return m_url; }
    void setPictureUrl(const QString& url) { m_url = url; }
    // Shows the saved picture from its address (the placeholder until it arrives).
    void showSavedPicture(const QString& url);

    void tapped();
    void sheetAnswered(int index);

    static QImage placeholder();

private:
    void imagePickerControllerDidFinishPickingImage(ImagePickerController* picker, const QImage& image) override;
    void imagePickerControllerDidCancel(ImagePickerController* picker) override;
    void imageCropperDidFinished(HeadImageCropper* cropper, const QImage& editedImage) override;
    void imageCropperDidCancel(HeadImageCropper* cropper) override;

    ViewController* m_form;
    QWidget* m_block = nullptr;
    ImageView* m_view = nullptr;
    QPointer<HeadImageCropper> m_cropper;
    bool m_hasPicture = false;
    QString m_url;
};
