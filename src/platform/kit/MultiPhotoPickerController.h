#pragma once

#include "platform/kit/DelegatePointer.h"
#include "platform/kit/ViewController.h"

#include <QImage>
#include <QList>
#include <QPointer>

class MultiPhotoPickerController;
class QFileDialog;

// One picture the multi-picker hands back: where it came from and its content.
struct PhotoAsset {
    QString path;
    QImage image;
    bool operator==(const PhotoAsset& o) const { return path == o.path; }
};

class MultiPhotoPickerDelegate : public KitDelegate
{
public:
    virtual ~MultiPhotoPickerDelegate() = default;
    virtual void assetPickerControllerDidFinishPickingAssets(MultiPhotoPickerController* picker,
                                                            const QList<PhotoAsset>& assets) {}
    virtual void assetPickerControllerDidCancel(MultiPhotoPickerController* picker) {}
};

// Picks up to a limit of pictures, starting from those already chosen. A file picker stands in
// for the albums; tests answer with pick() or cancel(). The picker dismisses itself when
// answered.
class MultiPhotoPickerController : public ViewController
{
    Q_OBJECT
public:
    // The one picker; a new one once the last was dismissed.
    static MultiPhotoPickerController* sharedInstance();

    MultiPhotoPickerDelegate* delegate() const { return m_delegate; }
    void setDelegate(MultiPhotoPickerDelegate* delegate) { m_delegate = delegate; }
    int maximumNumberOfSelection() const { return m_maximum; }
    void setMaximumNumberOfSelection(int maximum) { m_maximum = maximum; }
    QList<PhotoAsset> selectedAssets() const { return m_selected; }
    void setSelectedAssets(const QList<PhotoAsset>& assets) { m_selected = assets; }
    bool showsToolbarItems() const { return m_toolbarItems; }
    void setShowsToolbarItems(bool shows) { m_toolbarItems = shows; }
    // Opens the first album: the picture folder.
    void showFirstAlbum();
    bool isShowingAlbum() const { return m_showingAlbum; }

    // Adds the chosen pictures to those already selected, up to the limit, and answers.
    void pick(const QList<PhotoAsset>& chosen);
    void pickFiles(const QStringList& paths);
    void cancel();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    explicit MultiPhotoPickerController(QWidget* parent = nullptr);

    DelegatePointer<MultiPhotoPickerDelegate> m_delegate;
    int m_maximum = 9;
    QList<PhotoAsset> m_selected;
    bool m_toolbarItems = true;
    bool m_showingAlbum = false;
    QPointer<QFileDialog> m_files;
};
