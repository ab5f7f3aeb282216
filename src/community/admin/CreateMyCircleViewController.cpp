#include "community/admin/CreateMyCircleViewController.h"

#include "api/CloudUploadRoad.h"
#include "api/QuenvarClientForZazAzozuv.h"
#include "api/ReplyEnvelope.h"
#include "community/rules/Circle.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/Switch.h"
#include "platform/kit/TextField.h"
#include "platform/kit/Transition.h"
#include "store/DBCircle.h"
#include "store/DBUser.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/CommonHelp.h"
#include "ui/Destinations.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/LoadAnimationView.h"
#include "ui/PageBackground.h"
#include "ui/PhotoCropRoad.h"
#include "ui/RequestFailure.h"
#include "ui/ThemeColor.h"

#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QBuffer>

namespace {

constexpr int kRowWidth = 320;
constexpr int kPlainRowHeight = 35;
constexpr int kBackRowHeight = 88;  // 87.5 on the phone
constexpr int kRowGap = 15;
constexpr int kSlideMilliseconds = 250;
constexpr int kHeadType = 1;
constexpr int kBackType = 2;
const QColor kPageColour(240, 240, 240);
const QColor kRowColour(250, 250, 250);
const QColor kLineColour(220, 220, 220);
const QColor kPlaceholderGrey(204, 204, 204);

int bottomOf(const QWidget* view)
{
    return view->y() + view->height();
}

QString sloganPlaceholder()
{
    return QStringLiteral("填写宣言口号");
}

} // namespace

QString CreateMyCircleViewController::headImageFileName()
{
    return QStringLiteral("default.jpg");
}

CreateMyCircleViewController::CreateMyCircleViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("CreateMyCircleViewController"));
}

CreateMyCircleViewController::~CreateMyCircleViewController() = default;

void CreateMyCircleViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("新建圈子"));
    PageBackground::fill(this, kPageColour);
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] {
            if (NavigationController* navigation = navigationController())
                navigation->popViewController(true);
        }));
    m_uploadRoad = new CloudUploadRoad(this);
    m_cropRoad = new PhotoCropRoad(this, [this](const QImage& picture) {
        pictureTaken(m_chooseImageType, picture);
    });
    addBackScrollView();
    addHeadImage();
    addMyCircleNameView();
    addMyCircleExplainView();
    addMyCircleBackImageView();
    addOpenMyCircleView();
    addCreateButton();
    // The rows stand in their places before the join-mode row slides out under the public one.
    layoutRowsBelowExplain();
    m_openSwitch->setOn(true);
    openMyCircleSwitchChange(true);
}

// ---- Building ----

void CreateMyCircleViewController::addBackScrollView()
{
    m_backScrollView = new ScrollView(this);
    m_backScrollView->setObjectName(QStringLiteral("backScrollView"));
    m_backScrollView->setGeometry(0, 0, kRowWidth, ScreenProfile::pageHeight());
    m_backScrollView->setBackgroundColor(kPageColour);
    m_backScrollView->setShowsVerticalScrollIndicator(false);
    m_backScrollView->setScrollDelegate(this);
    m_backScrollView->show();
}

QWidget* CreateMyCircleViewController::addRow(int top, int height, const QString& name)
{
    QWidget* row = CommonHelp::createViewWithFrame(QRectF(0, top, kRowWidth, height), kRowColour,
                                                   m_backScrollView->contentView());
    row->setObjectName(name);
    row->show();
    return row;
}

void CreateMyCircleViewController::addTitleLabel(const QString& title, QWidget* row)
{
    CommonHelp::createLabelWithFrame(QRectF(20, 0, 80, kPlainRowHeight), title, Qt::black, AppFont::font(15), row);
}

QWidget* CreateMyCircleViewController::addLine(int x, QWidget* row)
{
    QWidget* line = CommonHelp::createViewWithFrame(QRectF(x, row->height() - 1, kRowWidth - x, 1), kLineColour, row);
    line->setObjectName(QStringLiteral("bottomLine"));
    return line;
}

void CreateMyCircleViewController::addHeadImage()
{
    QWidget* row = addRow(10, 100, QStringLiteral("headRow"));
    m_headImageView = CommonHelp::createImageViewWithFrame(QRectF(110, 0, 100, 100), QString(), row);
    m_headImageView->setObjectName(QStringLiteral("myCircleHeadImageView"));
    m_headImageView->setCornerRadius(50);
    m_headImageView->setMasksToBounds(true);
    m_headImageView->setContentMode(ImageView::ContentMode::AspectFill);
    showHeadPlaceholder();
    Button* tap = CommonHelp::createButtonWithFrameAndImageName(QRectF(110, 0, 100, 100), QString(),
                                                                [this] { tapMyCircleHeadImageView(); }, this, row);
    tap->setObjectName(QStringLiteral("headImageButton"));
}

void CreateMyCircleViewController::showHeadPlaceholder()
{
    m_headImageView->setImage(ImageHelpers::imageWithLuminosityColor(
        ImageLibrary::imageNamed(QStringLiteral("common_addHeadImage.png")), ThemeColor::gloablTextColor()));
}

void CreateMyCircleViewController::addMyCircleNameView()
{
    QWidget* row = addRow(10 + 100 + kRowGap, kPlainRowHeight, QStringLiteral("nameRow"));
    addTitleLabel(QStringLiteral("圈子名称"), row);
    m_nameField = new TextField(row);
    m_nameField->setObjectName(QStringLiteral("myCircleNameTextField"));
    m_nameField->setGeometry(100, 3, 220, 30);
    m_nameField->setPlaceholder(QStringLiteral("输入名称"));
    m_nameField->setFont(AppFont::font(15));
    m_nameField->setCursorColor(ThemeColor::gloablTextColor());
    m_nameField->setClearButtonEnabled(true);
    // Cut silently; text still being composed counts once it is committed.
    m_nameField->setMaximumLength(CircleCreationRules::nameLimit);
    m_nameField->show();
    addLine(20, row);
}

void CreateMyCircleViewController::addMyCircleExplainView()
{
    QWidget* nameRow = m_nameField->parentWidget();
    m_explainRow = addRow(bottomOf(nameRow), kPlainRowHeight, QStringLiteral("explainRow"));
    addTitleLabel(QStringLiteral("圈子宣言"), m_explainRow);
    m_explainTextView = new TextView(m_explainRow);
    m_explainTextView->setObjectName(QStringLiteral("myCircleExplainTextView"));
    m_explainTextView->setGeometry(95, 0, 180, kPlainRowHeight);
    m_explainTextView->setFont(AppFont::font(15));
    m_explainTextView->setFrameShape(QFrame::NoFrame);
    m_explainTextView->viewport()->setAutoFillBackground(false);
    m_explainTextView->setStyleSheet(QStringLiteral("background: transparent; color: rgb(204,204,204);"));
    m_explainTextView->document()->setDocumentMargin(4);
    m_explainTextView->setText(sloganPlaceholder());
    m_explainTextView->setDelegate(this);
    m_explainTextView->show();
    m_belowExplainLine = addLine(0, m_explainRow);
}

void CreateMyCircleViewController::addMyCircleBackImageView()
{
    m_backImageRow = addRow(0, kBackRowHeight, QStringLiteral("backImageRow"));
    CommonHelp::createViewWithFrame(QRectF(0, 0, kRowWidth, 1), kLineColour, m_backImageRow);
    CommonHelp::createLabelWithFrame(QRectF(20, 26, 80, 35), QStringLiteral("圈子背景图"), Qt::black, AppFont::font(15),
                                     m_backImageRow);
    Button* add = CommonHelp::createButtonWithFrameAndImageName(
        QRectF(100, 10, 67.5, 67.5), QStringLiteral("zazAzozuv_common_addImages.png"), [this] { addImage(); }, this,
        m_backImageRow);
    add->setObjectName(QStringLiteral("addBackImageButton"));
    m_backImageView = CommonHelp::createImageViewWithFrame(QRectF(100, 10, 67.5 * 320 / 130, 67.5), QString(),
                                                           m_backImageRow);
    m_backImageView->setObjectName(QStringLiteral("myCircleBackImageView"));
    m_backImageView->setContentMode(ImageView::ContentMode::ScaleToFill);
    m_backImageView->setUserInteractionEnabled(true);
    Button* remove = CommonHelp::createButtonWithFrameAndImageName(
        QRectF(m_backImageView->width() - 17, 1, 16, 16), QStringLiteral("zazAzozuv_common_removeImage.png"),
        [this] { removeBackImage(); }, this, m_backImageView);
    remove->setObjectName(QStringLiteral("removeBackImageButton"));
    m_backImageView->hide();
    addLine(0, m_backImageRow);
}

void CreateMyCircleViewController::addOpenMyCircleView()
{
    m_openRow = addRow(0, kPlainRowHeight, QStringLiteral("openRow"));
    CommonHelp::createViewWithFrame(QRectF(0, 0, kRowWidth, 1), kLineColour, m_openRow);
    CommonHelp::createLabelWithFrame(QRectF(20, 0, 150, 35), QStringLiteral("公开您的圈子"), Qt::black, AppFont::font(15),
                                     m_openRow);
    m_openSwitch = new Switch(m_openRow);
    m_openSwitch->setObjectName(QStringLiteral("openMyCircleSwitch"));
    m_openSwitch->setGeometry(250, 2, 51, 31);
    connect(m_openSwitch, &Switch::valueChanged, this, [this](bool on) { openMyCircleSwitchChange(on); });
    m_openSwitch->show();
    addLine(0, m_openRow);
}

void CreateMyCircleViewController::createChooseJoinModeView()
{
    QWidget* row = addRow(m_openRow->y() - 1, kPlainRowHeight, QStringLiteral("chooseJoinModeView"));
    row->stackUnder(m_openRow);
    CommonHelp::createViewWithFrame(QRectF(20, 0, 300, 1), kLineColour, row);
    addTitleLabel(QStringLiteral("用户"), row);
    auto makeButton = [this, row](qreal x, const QString& title, const QString& name, void (CreateMyCircleViewController::*action)()) {
        Button* button = CommonHelp::createButtonWithFrameAndTitle(QRectF(x, 7.5, 80, 20), title, QString(),
                                                                   [this, action] { (this->*action)(); }, this, row);
        button->setObjectName(name);
        button->setTitleColor(Qt::black);
        button->setTitleFont(AppFont::font(13));
        return button;
    };
    m_freeJoinButton = makeButton(100, QStringLiteral("自由加入"), QStringLiteral("freeJoinButton"),
                                  &CreateMyCircleViewController::freeJoin);
    m_applyJoinButton = makeButton(220, QStringLiteral("申请加入"), QStringLiteral("applyJoinButton"),
                                   &CreateMyCircleViewController::applyJoin);
    addLine(0, row);
    m_chooseJoinModeView = row;
    Transition::animate(row, "pos", QPoint(0, bottomOf(m_openRow)), Transition::duration(kSlideMilliseconds));
}

void CreateMyCircleViewController::removeChooseModeView()
{
    QPointer<QWidget> row = m_chooseJoinModeView;
    if (!row)
        return;
    QPointer<CreateMyCircleViewController> self(this);
    Transition::animate(row, "pos", QPoint(0, m_openRow->y() - 1), Transition::duration(kSlideMilliseconds), [self, row] {
        if (!row)
            return;
        if (self && self->m_chooseJoinModeView == row)
            self->m_chooseJoinModeView = nullptr;
        row->deleteLater();
    });
}

void CreateMyCircleViewController::addCreateButton()
{
    m_createButton = new Button(m_backScrollView->contentView());
    m_createButton->setObjectName(QStringLiteral("createButton"));
    m_createButton->setTitle(QStringLiteral("开启"));
    m_createButton->setTitleColor(Qt::white);
    m_createButton->setTitleFont(AppFont::font(17));
    m_createButton->setBackgroundColor(QColor(255, 102, 102));
    m_createButton->setCornerRadius(8);
    connect(m_createButton, &Button::clicked, this, [this] { createMyCircle(); });
    m_createButton->show();
}

void CreateMyCircleViewController::layoutRowsBelowExplain()
{
    m_backImageRow->move(0, bottomOf(m_explainRow) + kRowGap);
    m_openRow->move(0, bottomOf(m_backImageRow) + kRowGap);
    if (m_chooseJoinModeView && m_openMyCircleValue == 1) {
        // A slide still under way would end where the row stood before the rows above it moved.
        Transition::stopAnimating(m_chooseJoinModeView, "pos");
        m_chooseJoinModeView->move(0, bottomOf(m_openRow));
    }
    m_createButton->setGeometry(40, bottomOf(m_openRow) + 80, 240, kPlainRowHeight);
    m_backScrollView->setContentSize(QSize(kRowWidth, bottomOf(m_createButton) + 100));
}

// ---- Public switch and join mode ----

void CreateMyCircleViewController::openMyCircleSwitchChange(bool on)
{
    m_openMyCircleValue = on ? 1 : 0;
    if (on)
        createChooseJoinModeView();
    else
        removeChooseModeView();
}

void CreateMyCircleViewController::freeJoin()
{
    m_joinMode = CircleCreationRules::JoinMode::Free;
    const QColor tint = CircleCreationRules::modeTint(UserDefaults::standard().stringForKey(QStringLiteral("globalThemeColor")));
    m_applyJoinButton->setBackgroundColor(Qt::transparent);
    m_freeJoinButton->setBackgroundColor(tint);
}

void CreateMyCircleViewController::applyJoin()
{
    m_joinMode = CircleCreationRules::JoinMode::ByRequest;
    const QColor tint = CircleCreationRules::modeTint(UserDefaults::standard().stringForKey(QStringLiteral("globalThemeColor")));
    m_freeJoinButton->setBackgroundColor(Qt::transparent);
    m_applyJoinButton->setBackgroundColor(tint);
}

// ---- Slogan ----

void CreateMyCircleViewController::textViewDidBeginEditing(TextView* textView)
{
    if (!m_hasEditMyCircleExplainTextView) {
        m_hasEditMyCircleExplainTextView = true;
        textView->setStyleSheet(QStringLiteral("background: transparent; color: black;"));
        textView->setText(QString());
    }
    scrollExplainIntoView();
}

void CreateMyCircleViewController::textViewDidChange(TextView* textView)
{
    if (textView->length() > CircleCreationRules::sloganLimit) {
        if (!m_explainTooLongAlertShown) {
            m_explainTooLongAlertShown = true;
            (new AlertView(QStringLiteral("温馨提示"), QStringLiteral("圈子宣言不宜过长！"), QStringLiteral("确定"), {}))->show();
        }
        textView->setText(CircleCreationRules::cutToUnits(textView->text(), CircleCreationRules::sloganLimit));
        textView->moveCursor(QTextCursor::End);
    }
    // The row grows with the text, and the rows below follow it.
    const QRect measured = QFontMetrics(textView->font())
                               .boundingRect(QRect(0, 0, textView->width() - 8, 100000), Qt::TextWordWrap,
                                             textView->text());
    const int height = (textView->text().isEmpty() ? 0 : measured.height()) + kPlainRowHeight;
    if (height != m_explainRow->height()) {
        m_explainRow->resize(kRowWidth, height);
        textView->resize(textView->width(), height);
        m_belowExplainLine->move(0, height - 1);
        layoutRowsBelowExplain();
    }
    scrollExplainIntoView();
}

void CreateMyCircleViewController::scrollExplainIntoView()
{
    const int lift = ScreenProfile::isFourInch() ? 260 : 180;
    m_backScrollView->setContentOffset(QPointF(0, qMax(0, bottomOf(m_explainRow) - lift)), true);
}

void CreateMyCircleViewController::scrollViewTapped(ScrollView*)
{
    endEdit();
}

void CreateMyCircleViewController::endEdit()
{
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    m_backScrollView->setContentOffset(QPointF(0, 0), true);
}

// ---- Pictures ----

void CreateMyCircleViewController::tapMyCircleHeadImageView()
{
    endEdit();
    QPointer<CreateMyCircleViewController> self(this);
    QStringList choices{QStringLiteral("拍照"), QStringLiteral("从相册中选取")};
    // Only a picture that is there can be removed.
    const bool offersRemoval = m_hasChooseHeadImage;
    if (offersRemoval)
        choices << QStringLiteral("删除图片");
    m_sheet = AlertView::actionSheet(QString(), QStringLiteral("取消"), QString(), choices, [self, offersRemoval](int index) {
        if (!self)
            return;
        self->m_explainTextView->clearFocus();
        if (offersRemoval && index == 2) {
            // The file stays: only the flag says what is sent.
            self->showHeadPlaceholder();
            self->m_hasChooseHeadImage = false;
        } else if (index == 0 || index == 1) {
            self->takePhoto(kHeadType, index);
        }
    });
    m_sheet->show();
}

void CreateMyCircleViewController::addImage()
{
    QPointer<CreateMyCircleViewController> self(this);
    m_sheet = AlertView::actionSheet(QString(), QStringLiteral("取消"), QString(),
                                     {QStringLiteral("拍照"), QStringLiteral("从相册中选取")}, [self](int index) {
                                         if (!self)
                                             return;
                                         self->m_explainTextView->clearFocus();
                                         self->takePhoto(kBackType, index);
                                     });
    m_sheet->show();
}

void CreateMyCircleViewController::takePhoto(int type, int source)
{
    m_chooseImageType = type;
    const int height = ScreenProfile::height();
    if (type == kHeadType)
        m_cropRoad->setCropFrame(CircleCreationRules::headCropFrame(height), false);
    else
        m_cropRoad->setCropFrame(CircleCreationRules::backCropFrame(height), true);
    m_cropRoad->takePhoto(source);
}

void CreateMyCircleViewController::pictureTaken(int type, const QImage& picture)
{
    if (type == kHeadType) {
        m_headImageView->setImage(picture);
        storeHeadImage(picture);
        return;
    }
    m_backImageView->setImage(picture);
    m_backImageView->show();
    m_backImageView->raise();
    m_hasChooseBackImage = true;
}

void CreateMyCircleViewController::storeHeadImage(const QImage& picture)
{
    const QString path = AppHome::documentFilePath(headImageFileName());
    QFile::remove(path);
    // JPEG bytes, as the file's name says.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    const bool written = buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "JPEG", 100)
        && AtomicFile::write(path, bytes.constData(), bytes.size());
    m_hasChooseHeadImage = written;
    if (!written)
        CommonHelp::alertWithMessage(QStringLiteral("保存图片失败，请重新选择！"));
}

void CreateMyCircleViewController::removeBackImage()
{
    m_backImageView->hide();
    m_hasChooseBackImage = false;
}

// ---- Submit ----

void CreateMyCircleViewController::createMyCircle()
{
    if (m_requestFromServerCount > 0)
        return;
    const CircleCreationRules::Form form{m_nameField->text(), m_explainTextView->text(), m_hasEditMyCircleExplainTextView};
    if (const std::optional<QString> problem = CircleCreationRules::formProblem(form)) {
        CommonHelp::alertWithMessage(*problem);
        return;
    }
    if (!QuenvarClientForZazAzozuv::isReachable()) {
        CommonHelp::alertWithMessage(RequestFailure::offlineText());
        return;
    }
    m_requestFromServerCount = 1;
    m_loadAnimationView = LoadAnimationView::startOnPage(this, m_loadAnimationView);
    if (!m_hasChooseBackImage) {
        sendCreation(QString());
        return;
    }
    QPointer<CreateMyCircleViewController> self(this);
    m_uploadRoad->uploadCommunityPicture(m_backImageView->image(), nullptr,
                                         [self](const QString& key, const std::optional<ClientError>& error) {
                                             if (!self)
                                                 return;
                                             // A circle is never created as if its picture were there.
                                             if (error || key.isEmpty())
                                                 self->submitFailed(error);
                                             else
                                                 self->sendCreation(key);
                                         });
}

void CreateMyCircleViewController::sendCreation(const QString& backImageKey)
{
    CircleCreationRules::Submission submission;
    submission.form = {m_nameField->text(), m_explainTextView->text(), m_hasEditMyCircleExplainTextView};
    submission.userId = DBUser().getUserServerID();
    submission.isPublic = m_openMyCircleValue == 1;
    submission.joinMode = m_joinMode;
    submission.hasHeadImage = m_hasChooseHeadImage;
    submission.hasBackImage = m_hasChooseBackImage;
    submission.backImageKey = backImageKey;
    QVariantMap parameters = CircleCreationRules::parameters(submission);
    QPointer<CreateMyCircleViewController> self(this);
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_user_club_create(
        parameters, [self](const QVariant& data, const std::optional<ClientError>& error) {
            if (!self)
                return;
            if (error || data.typeId() != QMetaType::QVariantMap) {
                self->submitFailed(error);
                return;
            }
            const QVariantMap circle = data.toMap();
            DBCircle().saveCircleInfo(circle);
            if (NavigationController* navigation = self->navigationController())
                navigation->pushViewController(Destinations::createdCircleHome.make(Circle(circle).toDic()), true);
            self->m_requestFromServerCount = 2;
            self->stopOverlay();
        });
}

void CreateMyCircleViewController::submitFailed(const std::optional<ClientError>& error)
{
    if (error && error->domain() == SessionKickedMessage) {
        RequestFailure::handle(this, error);
        return;
    }
    m_requestFromServerCount = 0;
    stopOverlay();
    RequestFailure::handle(this, error);
}

void CreateMyCircleViewController::stopOverlay()
{
    if (m_loadAnimationView)
        m_loadAnimationView->stopAnimating();
}
