#pragma once

#include <QImage>
#include <QObject>
#include <QRect>

class HeadImageCropper;
class ImageView;
class PhotoCropRoad;
class QWidget;
class ViewController;

// The round picture at the top of a submission form: a tap offers camera, album and deleting
// it; a picked photo is scaled to a shorter side of 320, cut square in the cropper and shown.
// The picture itself is the one the upload sends. A picture the form was saved with is shown
// from its address and counts as chosen; deleting it forgets the address too.
class SubmissionPictureBlock : public QObject
{
    Q_OBJECT
public:
    // The block in `parent` at `frame`; the sheet shows over the window.
    SubmissionPictureBlock(ViewController* form, QWidget* parent, const QRect& frame);

    QWidget* block() const { return m_block; }
    ImageView* pictureView() const { return m_view; }
    HeadImageCropper* cropper() const;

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
    ViewController* m_form;
    QWidget* m_block = nullptr;
    ImageView* m_view = nullptr;
    PhotoCropRoad* m_photos;
    bool m_hasPicture = false;
    QString m_url;
};
