#pragma once

#include "api/ClientError.h"
#include "community/details/RemindPeopleSeeViewController.h"
#include "community/rules/Circle.h"
#include "community/details/TopicRelease.h"
#include "community/rules/TopicPublication.h"
#include "platform/kit/DelegatePointer.h"
#include "platform/kit/ImagePickerController.h"
#include "platform/kit/MultiPhotoPickerController.h"
#include "platform/kit/PickerView.h"
#include "platform/kit/TableView.h"
#include "ui/FacialView.h"
#include "ui/QuenvarBaseViewController.h"

#include <QPointer>

class ImageView;
class LoadAnimationView;
class QLabel;
class RoundProgressView;
class ScrollView;
class TextView;

class ReleaseTopicViewControllerDelegate : public KitDelegate
{
public:
    virtual ~ReleaseTopicViewControllerDelegate() = default;
    virtual void releaseTopicSuccess() {}
};

// "发布话题": a new topic for a circle, with a text, up to nine pictures and the people to
// remind. "发送" uploads the pictures (each keeps its key for a retry) and saves the topic.
// Leaving the screen does not end a "发送": its uploads finish and the topic is still saved.
class ReleaseTopicViewController : public QuenvarBaseViewController,
                                   public RemindPeopleSeeViewControllerDelegate,
                                   private FacialViewDelegate,
                                   private ImagePickerControllerDelegate,
                                   private MultiPhotoPickerDelegate,
                                   private TableViewDataSource,
                                   private TableViewDelegate,
                                   private PickerViewDataSource,
                                   private PickerViewDelegate
{
    Q_OBJECT
public:
    static constexpr int maximumPictures = 9;
    static constexpr int firstTileTag = 260;

    explicit ReleaseTopicViewController(QWidget* parent = nullptr);
    ~ReleaseTopicViewController() override;

    void setCircle(const Circle& circle) { m_circle = circle; }
    const Circle& circle() const { return m_circle; }
    void setReleaseTopicViewControllerDelegate(ReleaseTopicViewControllerDelegate* delegate) { m_delegate = delegate; }
    // 0 a circle's feed, 1 a shared picture (with a circle chooser), 2 the product board (no
    // remind row).
    void setReleaseTopicFrom(int from) { m_releaseTopicFrom = from; }
    void setAllCircles(const QList<Circle>& circles) { m_allCircles = circles; }
    void setSelectedPhotos(const QList<PhotoAsset>& photos) { m_selectedPhotos = photos; }
    const QList<PhotoAsset>& selectedPhotos() const { return m_selectedPhotos; }
    const QVariantList& remindUsersList() const { return m_remindUsers; }
    bool isPublishing() const { return m_publication.isRunning(); }

    void viewDidLoad() override;

    void upLoadImageBeforeRelease();
    void addImages();
    void removeOneImage(int index);
    void chooseExpression();
    void remindPeopleSee();
    void selectCircle();
    void showRemindPeople(const QVariantList& people) override;

    TextView* contentTextView() const { return m_textView; }
    QWidget* imagesBackView() const { return m_imagesBack; }
    QWidget* remindSeeView() const { return m_remindRow; }
    TableView* remindUsersTableView() const { return m_remindTable; }
    PickerView* pickView() const { return m_pickView; }
    void sureSelectCircle();
    void cancelSelectCircle();

private:
    using PickerViewDelegate::didSelectRow;
    using TableViewDelegate::didSelectRow;
    using PickerViewDataSource::numberOfRows;
    using TableViewDataSource::numberOfRows;
    void selectedFacialView(const QString& face) override;
    void deleteSelected(const QString&) override;
    void imagePickerControllerDidFinishPickingImage(ImagePickerController* picker, const QImage& image) override;
    void imagePickerControllerDidCancel(ImagePickerController* picker) override;
    void assetPickerControllerDidFinishPickingAssets(MultiPhotoPickerController* picker,
                                                     const QList<PhotoAsset>& assets) override;
    int numberOfRows(TableView*, int section) override;
    TableViewCell* cellForRow(TableView*, const IndexPath& indexPath) override;
    int heightForRow(TableView*, const IndexPath&) override { return 60; }
    int numberOfComponents(PickerView*) override { return 1; }
    int numberOfRows(PickerView*, int component) override;
    QString titleForRow(PickerView*, int row, int component) override;
    void didSelectRow(PickerView*, int row, int component) override;

    void arrangeImages();
    void restack();
    void hideEmojiPanel();
    void released(TopicRelease::End end, const std::optional<ClientError>& error);
    void failed(const std::optional<ClientError>& error);
    void stopOverlay();
    void back();

    Circle m_circle;
    QList<Circle> m_allCircles;
    DelegatePointer<ReleaseTopicViewControllerDelegate> m_delegate;
    int m_releaseTopicFrom = 0;
    QList<PhotoAsset> m_selectedPhotos;
    QVariantList m_remindUsers;
    TopicPublication m_publication;
    int m_selectRow = 0;

    ScrollView* m_scroll = nullptr;
    TextView* m_textView = nullptr;
    QWidget* m_imagesBack = nullptr;
    QList<QPointer<RoundProgressView>> m_rings;
    QWidget* m_circleRow = nullptr;
    QLabel* m_circleName = nullptr;
    QWidget* m_remindRow = nullptr;
    ImageView* m_remindSign = nullptr;
    QPointer<TableView> m_remindTable;
    QWidget* m_expressionBar = nullptr;
    QPointer<QWidget> m_facialBack;
    QPointer<QWidget> m_chooserPanel;
    QPointer<PickerView> m_pickView;
    QPointer<LoadAnimationView> m_overlay;
};
