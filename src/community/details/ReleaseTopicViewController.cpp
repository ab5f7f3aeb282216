#include "community/details/ReleaseTopicViewController.h"

#include "api/CloudUploadRoad.h"
#include "api/QuenvarClientForZazAzozuv.h"
#include "community/CircleRefusal.h"
#include "community/TappableView.h"
#include "community/details/NavigationTextButton.h"
#include "community/details/ShowRemindUsersCell.h"
#include "community/rules/CircleChanges.h"
#include "community/rules/CircleStates.h"
#include "community/rules/CommentText.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/KeyboardClearance.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/RoundProgressView.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/TextView.h"
#include "store/DBUser.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/Destinations.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/LoadAnimationView.h"
#include "ui/RequestFailure.h"
#include "ui/ThemeColor.h"

#include <QLabel>

namespace {

QColor releaseGrey(int level)
{
    return QColor(level, level, level);
}

int scrollHeight()
{
    return ScreenProfile::isFourInch() ? 464 : 376;
}

QVariantMap circleDictionary(const Circle& circle)
{
    return {{QStringLiteral("club_id"), circle.clubId()},
            {QStringLiteral("club_name"), circle.clubName()},
            {QStringLiteral("club_type"), circle.clubType()}};
}

} // namespace

ReleaseTopicViewController::ReleaseTopicViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("ReleaseTopicViewController"));
}

ReleaseTopicViewController::~ReleaseTopicViewController() = default;

void ReleaseTopicViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("发布话题"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, releaseGrey(240));
    setPalette(palette);

    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] { back(); }));
    navigationItem()->setRightBarButtonItem(NavigationTextButton::make(
        QStringLiteral("发送"), QStringLiteral("releaseSendButton"), this, [this] { upLoadImageBeforeRelease(); }));

    m_scroll = new ScrollView(this);
    m_scroll->setObjectName(QStringLiteral("releaseScrollView"));
    m_scroll->setGeometry(0, 0, 320, scrollHeight());
    m_scroll->setBackgroundColor(releaseGrey(240));
    m_scroll->setShowsVerticalScrollIndicator(false);
    // While the keys are up the form ends above them: its circle and 提醒谁看 rows scroll into reach.
    KeyboardClearance::keep(m_scroll, KeyboardClearance::Way::Shorten);
    QWidget* content = m_scroll->contentView();

    QWidget* textBack = CommonHelp::createViewWithFrame(QRectF(0, 0, 320, 110), releaseGrey(250), content);
    m_textView = new TextView(textBack);
    m_textView->setObjectName(QStringLiteral("releaseContentTextView"));
    m_textView->setGeometry(15, 5, 290, 100);
    m_textView->setFont(AppFont::font(13));
    m_textView->setPlaceholder(QStringLiteral("此刻的想法..."), releaseGrey(204));
    m_textView->setStyleSheet(QStringLiteral("QTextEdit { background: rgb(250,250,250); border: none; }"));

    m_imagesBack = CommonHelp::createViewWithFrame(QRectF(0, 110, 320, 110), releaseGrey(250), content);
    m_imagesBack->setObjectName(QStringLiteral("releaseImagesBackView"));

    m_circleRow = CommonHelp::createViewWithFrame(QRectF(0, 220, 320, 30), releaseGrey(250), content);
    m_circleRow->setObjectName(QStringLiteral("belongCircleBackView"));
    CommonHelp::createImageViewWithFrame(QRectF(15, 3, 14, 14), QString(), m_circleRow)
        ->setImage(ImageHelpers::imageWithTintColor(
            ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_common_belongCircleSign.png")), ThemeColor::gloablTextColor()));
    m_circleName = CommonHelp::createLabelWithFrame(QRectF(39, 0, 266, 20), m_circle.clubName(), Qt::black,
                                                    AppFont::font(12), m_circleRow);
    m_circleName->setObjectName(QStringLiteral("belongCircleNameLabel"));
    if (m_releaseTopicFrom == 1) {
        CommonHelp::createImageViewWithFrame(QRectF(292, 8.5, 8, 13), QStringLiteral("common_gray_arrow.png"), m_circleRow);
        auto* tap = new TappableView(m_circleRow);
        tap->setObjectName(QStringLiteral("belongCircleTap"));
        tap->setGeometry(0, 0, 320, 30);
        connect(tap, &TappableView::tapped, this, [this] { selectCircle(); });
    }

    m_remindRow = CommonHelp::createViewWithFrame(QRectF(0, 260, 320, 30), releaseGrey(250), content);
    m_remindRow->setObjectName(QStringLiteral("remindSeeView"));
    m_remindSign = CommonHelp::createImageViewWithFrame(QRectF(15, 8, 14, 14),
                                                        QStringLiteral("zazAzozuv_common_remindWhoSee.png"), m_remindRow);
    CommonHelp::createLabelWithFrame(QRectF(39, 0, 266, 30), QStringLiteral("提醒谁看"), Qt::black, AppFont::font(12),
                                     m_remindRow);
    CommonHelp::createImageViewWithFrame(QRectF(292, 8.5, 8, 13), QStringLiteral("common_gray_arrow.png"), m_remindRow);
    auto* remindTap = new TappableView(m_remindRow);
    remindTap->setObjectName(QStringLiteral("remindSeeTap"));
    remindTap->setGeometry(0, 0, 320, 30);
    connect(remindTap, &TappableView::tapped, this, [this] { remindPeopleSee(); });
    m_remindRow->setVisible(m_releaseTopicFrom != 2);

    m_expressionBar = CommonHelp::createViewWithFrame(QRectF(0, scrollHeight(), 320, 40), releaseGrey(240), this);
    CommonHelp::createViewWithFrame(QRectF(0, 0, 320, 1), releaseGrey(223), m_expressionBar);
    CommonHelp::createButtonWithFrameAndImageName(QRectF(20, 6.5, 27, 27), QStringLiteral("zazAzozuv_common_chooseExpression.png"),
                                                  [this] { chooseExpression(); }, this, m_expressionBar)
        ->setObjectName(QStringLiteral("releaseEmojiButton"));

    arrangeImages();
    m_scroll->show();
}

void ReleaseTopicViewController::back()
{
    // A "发送" on its way goes on without the screen.
    stopOverlay();
    if (navigationController())
        navigationController()->popViewController(true);
}

void ReleaseTopicViewController::arrangeImages()
{
    qDeleteAll(m_imagesBack->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    m_rings.clear();
    m_publication.resetPictures(int(m_selectedPhotos.size()));
    const int count = int(m_selectedPhotos.size());
    int bottom = 0;
    for (int i = 0; i <= count && i < maximumPictures; ++i) {
        const QRect tileFrame(15 + 100 * (i % 3), 10 + 100 * (i / 3), 90, 90);
        bottom = tileFrame.bottom() + 1;
        if (i == count) {
            auto* add = new TappableView(m_imagesBack);
            add->setObjectName(QStringLiteral("releaseAddImage"));
            add->setGeometry(tileFrame);
            auto* picture = new ImageView(ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_common_addImages.png")), add);
            picture->setGeometry(0, 0, 90, 90);
            picture->setAttribute(Qt::WA_TransparentForMouseEvents);
            connect(add, &TappableView::tapped, this, [this] { addImages(); });
            add->show();
            break;
        }
        auto* tile = new ImageView(m_selectedPhotos.at(i).image, m_imagesBack);
        tile->setObjectName(QStringLiteral("releaseTile%1").arg(firstTileTag + i));
        tile->setGeometry(tileFrame);
        tile->setContentMode(ImageView::ContentMode::AspectFill);
        tile->setMasksToBounds(true);
        tile->setUserInteractionEnabled(true);
        RoundProgressView* ring = CommonHelp::createRoundProgressViewWithFrame(QRectF(30, 30, 30, 30), tile);
        ring->hide();
        m_rings.append(ring);
        Button* remove = CommonHelp::createButtonWithFrameAndImageName(
            QRectF(90 - 18, 2, 16, 16), QStringLiteral("zazAzozuv_common_removeImage.png"),
            [this, i] { removeOneImage(i); }, this, tile);
        remove->setObjectName(QStringLiteral("releaseRemoveImage%1").arg(firstTileTag + i));
        tile->show();
    }
    if (count == maximumPictures)
        bottom = 10 + 100 * 2 + 90;
    m_imagesBack->resize(320, bottom + 10);
    restack();
}

void ReleaseTopicViewController::restack()
{
    m_circleRow->move(0, m_imagesBack->geometry().bottom() + 1);
    m_remindRow->move(0, m_circleRow->geometry().bottom() + 1 + 10);
    int contentBottom = m_remindRow->geometry().bottom() + 1 + 10;
    if (m_remindTable) {
        m_remindTable->move(0, m_remindRow->geometry().bottom() + 2);
        contentBottom = m_remindTable->geometry().bottom() + 1 + 10;
    }
    m_scroll->setContentSize(QSize(320, contentBottom));
}

void ReleaseTopicViewController::removeOneImage(int index)
{
    // The pictures stay as they are while they are being sent.
    if (m_publication.isRunning() || index < 0 || index >= m_selectedPhotos.size())
        return;
    m_selectedPhotos.removeAt(index);
    arrangeImages();
}

void ReleaseTopicViewController::addImages()
{
    if (m_publication.isRunning())
        return;
    if (m_selectedPhotos.size() >= maximumPictures) {
        CommonHelp::alertWithMessage(QStringLiteral("最多选择9张图片"));
        return;
    }
    hideEmojiPanel();
    QPointer<ReleaseTopicViewController> self(this);
    AlertView::actionSheet(QString(), QStringLiteral("取消"), QString(),
                           {QStringLiteral("拍照"), QStringLiteral("从相册中选取")}, [self](int index) {
                               if (self && index <= 1)
                                   CommonHelp::takePhotoWithType(index, self,
                                                                 static_cast<ImagePickerControllerDelegate*>(self.data()),
                                                                 static_cast<MultiPhotoPickerDelegate*>(self.data()),
                                                                 self->m_selectedPhotos);
                           })
        ->show();
}

void ReleaseTopicViewController::imagePickerControllerDidFinishPickingImage(ImagePickerController* picker,
                                                                            const QImage& image)
{
    QPointer<ReleaseTopicViewController> self(this);
    picker->dismissViewController(true, [self, image] {
        if (!self || self->m_publication.isRunning() || self->m_selectedPhotos.size() >= maximumPictures)
            return;
        self->m_selectedPhotos.append(PhotoAsset{QString(), image});
        self->arrangeImages();
    });
}

void ReleaseTopicViewController::imagePickerControllerDidCancel(ImagePickerController* picker)
{
    picker->dismissViewController(true);
}

void ReleaseTopicViewController::assetPickerControllerDidFinishPickingAssets(MultiPhotoPickerController*,
                                                                            const QList<PhotoAsset>& assets)
{
    if (m_publication.isRunning())
        return;
    m_selectedPhotos = assets.mid(0, maximumPictures);
    arrangeImages();
}

void ReleaseTopicViewController::chooseExpression()
{
    if (!m_facialBack) {
        m_facialBack = CommonHelp::createViewWithFrame(QRectF(0, scrollHeight() - 160, 320, 200), releaseGrey(250), this);
        m_facialBack->setObjectName(QStringLiteral("releaseEmojiPanel"));
    }
    qDeleteAll(m_facialBack->findChildren<FacialView*>(Qt::FindDirectChildrenOnly));
    auto* facial = new FacialView(QRectF(0, 0, 320, 200), m_facialBack);
    facial->setObjectName(QStringLiteral("releaseFacialView"));
    facial->loadFacialView(0, QSizeF(), false);
    facial->setDelegate(this);
    facial->show();
    m_facialBack->show();
    m_facialBack->raise();
    m_expressionBar->move(0, m_facialBack->y() - 40);
    m_expressionBar->raise();
}

void ReleaseTopicViewController::hideEmojiPanel()
{
    if (m_facialBack && m_facialBack->isVisible()) {
        m_facialBack->hide();
        m_expressionBar->move(0, scrollHeight());
    }
}

void ReleaseTopicViewController::selectedFacialView(const QString& face)
{
    const QTextCursor cursor = m_textView->textCursor();
    QString text = m_textView->text();
    const int at = cursor.selectionStart();
    text.insert(at, face);
    m_textView->setText(text);
    QTextCursor moved = m_textView->textCursor();
    moved.setPosition(at + int(face.size()));
    m_textView->setTextCursor(moved);
}

void ReleaseTopicViewController::deleteSelected(const QString&)
{
    auto* facial = m_facialBack ? m_facialBack->findChild<FacialView*>() : nullptr;
    m_textView->setText(CommentText::deleteLast(m_textView->text(), facial ? facial->faces() : QStringList()));
}

void ReleaseTopicViewController::remindPeopleSee()
{
    hideEmojiPanel();
    auto* picker = new RemindPeopleSeeViewController;
    picker->setRemindPeopleSeeViewControllerDelegate(this);
    if (!m_remindUsers.isEmpty())
        picker->setHasSelectedUsers(m_remindUsers);
    picker->setCircle(m_circle);
    navigationController()->pushViewController(picker, true);
}

void ReleaseTopicViewController::showRemindPeople(const QVariantList& people)
{
    m_remindSign->setImage(ImageHelpers::imageWithTintColor(
        ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_common_remindWhoSee.png")), ThemeColor::gloablTextColor()));
    m_remindUsers = people;
    if (people.isEmpty()) {
        delete m_remindTable;
    } else if (!m_remindTable) {
        m_remindTable = new TableView(TableView::Style::Plain, m_scroll->contentView());
        m_remindTable->setObjectName(QStringLiteral("remindUsersTableView"));
        m_remindTable->setGeometry(0, m_remindRow->geometry().bottom() + 2, 320, 120);
        m_remindTable->setBackgroundColor(releaseGrey(250));
        m_remindTable->setDataSource(this);
        m_remindTable->setDelegate(this);
        m_remindTable->show();
    } else {
        m_remindTable->reloadData();
    }
    restack();
}

int ReleaseTopicViewController::numberOfRows(TableView*, int)
{
    return int((m_remindUsers.size() + ShowRemindUsersCell::perRow - 1) / ShowRemindUsersCell::perRow);
}

TableViewCell* ReleaseTopicViewController::cellForRow(TableView* table, const IndexPath& indexPath)
{
    auto* cell = static_cast<ShowRemindUsersCell*>(table->dequeueReusableCell(QStringLiteral("ShowRemindUsersCell")));
    if (!cell)
        cell = new ShowRemindUsersCell;
    cell->setObjectName(QStringLiteral("remindUsersRow%1").arg(indexPath.row));
    cell->setOneRowUsers(m_remindUsers.mid(indexPath.row * ShowRemindUsersCell::perRow, ShowRemindUsersCell::perRow));
    return cell;
}

void ReleaseTopicViewController::selectCircle()
{
    if (m_pickView)
        return;
    // The chooser lies where the keys would.
    m_textView->clearFocus();
    m_chooserPanel = CommonHelp::createViewWithFrame(QRectF(0, ScreenProfile::height() - 250 - 64, 320, 250), Qt::white, this);
    m_chooserPanel->setObjectName(QStringLiteral("circleChooser"));
    QWidget* bar = CommonHelp::createViewWithFrame(QRectF(0, 0, 320, 30), ThemeColor::gloablTextColor(), m_chooserPanel);
    Button* cancel = CommonHelp::createButtonWithFrameAndTitle(QRectF(0, 0, 60, 30), QStringLiteral("取消"), QString(),
                                                               [this] { cancelSelectCircle(); }, this, bar);
    cancel->setObjectName(QStringLiteral("circleChooserCancel"));
    QLabel* title = CommonHelp::createLabelWithFrame(QRectF(60, 0, 200, 30), QStringLiteral("选择圈子"), Qt::white,
                                                     AppFont::font(13), bar);
    title->setAlignment(Qt::AlignCenter);
    Button* sure = CommonHelp::createButtonWithFrameAndTitle(QRectF(260, 0, 60, 30), QStringLiteral("确定"), QString(),
                                                             [this] { sureSelectCircle(); }, this, bar);
    sure->setObjectName(QStringLiteral("circleChooserSure"));
    for (Button* button : {cancel, sure}) {
        button->setTitleColor(Qt::white);
        button->setTitleFont(AppFont::font(13));
    }
    m_pickView = new PickerView(m_chooserPanel);
    m_pickView->setObjectName(QStringLiteral("circlePickView"));
    m_pickView->setGeometry(0, 45, 320, 100);
    m_pickView->setDataSource(this);
    m_pickView->setDelegate(this);
    m_pickView->reloadAllComponents();
    m_chooserPanel->show();
    m_chooserPanel->raise();
}

int ReleaseTopicViewController::numberOfRows(PickerView*, int)
{
    return int(m_allCircles.size());
}

QString ReleaseTopicViewController::titleForRow(PickerView*, int row, int)
{
    return m_allCircles.value(row).clubName();
}

void ReleaseTopicViewController::didSelectRow(PickerView*, int row, int)
{
    m_selectRow = row;
}

void ReleaseTopicViewController::cancelSelectCircle()
{
    m_selectRow = 0;
    delete m_chooserPanel;
}

void ReleaseTopicViewController::sureSelectCircle()
{
    if (m_selectRow >= 0 && m_selectRow < m_allCircles.size()) {
        const Circle chosen = m_allCircles.at(m_selectRow);
        // Reminded people belong to a circle.
        if (chosen.clubId().toLongLong() != m_circle.clubId().toLongLong()) {
            m_remindUsers.clear();
            if (m_remindTable)
                m_remindTable->reloadData();
        }
        m_circle = chosen;
        m_circleName->setText(chosen.clubName());
    }
    delete m_chooserPanel;
    m_selectRow = 0;
}

void ReleaseTopicViewController::upLoadImageBeforeRelease()
{
    if (m_textView->text().isEmpty()) {
        CommonHelp::alertWithMessage(QStringLiteral("请输入内容！"));
        return;
    }
    if (m_publication.isRunning())
        return;
    // A circle the phone has since learnt the user is out of, or that is gone, takes no topic:
    // he is told why, and his text stays.
    const CircleState state = CircleStates::of(m_circle.clubId());
    if (!state.offersActions()) {
        CommonHelp::alertWithMessage(state.words);
        return;
    }
    m_overlay = LoadAnimationView::startOnPage(this, m_overlay, QRectF(130, height() / 2 - 120, 60, 60));
    if (!QuenvarClientForZazAzozuv::isReachable()) {
        CommonHelp::alertWithMessage(RequestFailure::offlineText());
        stopOverlay();
        return;
    }
    m_publication.begin();
    QList<std::pair<int, QImage>> pictures;
    for (int index : m_publication.missingPictures()) {
        pictures.append({index, m_selectedPhotos.at(index).image});
        if (RoundProgressView* ring = m_rings.value(index))
            ring->show();
    }
    DBUser users;
    const TopicRelease::Topic topic{users.findWithUid(QStringLiteral("1")).value(QStringLiteral("account_name")).toString(),
                                    users.getUserServerID(), m_circle.clubId(), m_textView->text(),
                                    m_releaseTopicFrom == 2 ? QVariantList() : m_remindUsers};
    const int attempt = m_publication.attempt();
    TopicRelease::Follower follower;
    follower.progress = [this](int index, double fraction) {
        if (RoundProgressView* ring = m_rings.value(index)) {
            ring->setProgress(fraction);
            ring->setVisible(fraction < 1);
        }
    };
    follower.pictureStored = [this, attempt](int index, const QString& key) {
        m_publication.uploadFinished(attempt, index, key);
    };
    follower.ended = [this](TopicRelease::End end, const std::optional<ClientError>& error) { released(end, error); };
    // The delegate hears of the saved topic even when this screen is gone, as long as it is there.
    DelegatePointer<ReleaseTopicViewControllerDelegate> delegate = m_delegate;
    const bool tellsDelegate = m_releaseTopicFrom != 1;
    TopicRelease::start(this, m_publication, pictures, topic, follower, [delegate, tellsDelegate] {
        if (tellsDelegate && delegate)
            delegate->releaseTopicSuccess();
    });
}

void ReleaseTopicViewController::released(TopicRelease::End end, const std::optional<ClientError>& error)
{
    m_publication.end();
    switch (end) {
    case TopicRelease::End::PictureFailed:
        CommonHelp::alertWithMessage(QStringLiteral("发送失败，请重试"));
        stopOverlay();
        return;
    case TopicRelease::End::Offline:
        CommonHelp::alertWithMessage(RequestFailure::offlineText());
        stopOverlay();
        return;
    case TopicRelease::End::Failed:
        failed(error);
        return;
    case TopicRelease::End::Saved:
        break;
    }
    stopOverlay();
    if (m_releaseTopicFrom == 1) {
        const QVariantMap circle = circleDictionary(m_circle);
        navigationController()->pushViewController(m_circle.clubType() != 0 ? Destinations::clubEssenceAndServe.make(circle)
                                                                            : Destinations::createdCircleHome.make(circle),
                                                   true);
        return;
    }
    if (navigationController())
        navigationController()->popViewController(true);
}

void ReleaseTopicViewController::failed(const std::optional<ClientError>& error)
{
    // A circle the server refused a topic for may be gone: the pages on it ask again.
    CircleRefusal::heard(error);
    if (RequestFailure::handle(this, error))
        return;
    stopOverlay();
}

void ReleaseTopicViewController::stopOverlay()
{
    if (m_overlay)
        m_overlay->stopAnimating();
}
