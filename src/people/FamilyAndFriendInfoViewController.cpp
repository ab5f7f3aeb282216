#include "people/FamilyAndFriendInfoViewController.h"

#include "ui/AnsweredRequestReturn.h"

#include "api/QuenvarClient.h"
#include "api/QuenvarClientForZazAzozuv.h"
#include "api/ReplyEnvelope.h"
#include "people/HouseholdSwitch.h"
#include "people/RelationRequests.h"
#include "people/SetPermissionsViewController.h"
#include "people/rules/CommonHelpProfile.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageDownloader.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/TextField.h"
#include "platform/kit/Window.h"
#include "store/DBFriend.h"
#include "store/DBUser.h"
#include "store/RelationRemarks.h"
#include "ui/AppFont.h"
#include "ui/BarButtonItemFactory.h"
#include "ui/ChatOpener.h"
#include "ui/CommonHelp.h"
#include "ui/Destinations.h"
#include "ui/ImageHelpers.h"
#include "ui/ImageLibrary.h"
#include "ui/PersonNames.h"
#include "ui/RequestFailure.h"
#include "ui/TabContainer.h"
#include "ui/ThemeColor.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QUrl>

namespace {

const QColor kGrey223(223, 223, 223);

QColor infoPageTint()
{
    return ThemeColor::gloablTextColor();
}

QImage tinted(const QString& name)
{
    return ImageHelpers::imageWithTintColor(ImageLibrary::imageNamed(name), infoPageTint());
}

QVariantMap ownerRecord()
{
    return DBUser().findWithUid(QStringLiteral("1"));
}

} // namespace

FamilyAndFriendInfoViewController::FamilyAndFriendInfoViewController(QWidget* parent)
    : QuenvarBaseViewController(parent), m_guard(this)
{
    setObjectName(QStringLiteral("FamilyAndFriendInfoViewController"));
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, Qt::white);
    setPalette(colors);
}

void FamilyAndFriendInfoViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    m_rowHeight = ScreenProfile::isFourInch() ? 45 : 40;
    setTitle(ProfilePageRules::title(m_goType));
    setNavigationbarItem();
    addScrollView();
    addHeadImageView();
    addUserView();
    addSignatureView();
    addSessionOrDetection();
}

void FamilyAndFriendInfoViewController::setNavigationbarItem()
{
    navigationItem()->setLeftBarButtonItem(BarButtonItemFactory::barButtonItemWithImageName(
        QStringLiteral("navigationBar_leftItem.png"), this, [this] { back(); }));
    const int type = NumberText::intValue(m_type);
    if (type != 1 && type != 2)
        return;
    m_editButton = BarButtonItemFactory::editDoneButton(this, [this] { tapBackView(); });
    if (m_goType != 0)
        return;
    // The page has no room of its own for a chat: it shares the bar's right place with
    // "编辑完成", which shows only while the remark is edited, when this one hides.
    m_chatButton = new Button(m_editButton->parentWidget());
    m_chatButton->setObjectName(QStringLiteral("chatButton"));
    m_chatButton->setGeometry(m_editButton->geometry());
    m_chatButton->setTitle(QStringLiteral("发消息"));
    m_chatButton->setTitleColor(Qt::white);
    m_chatButton->setTitleFont(AppFont::font(16));
    connect(m_chatButton, &QAbstractButton::clicked, this, [this] { clickChat(); });
}

void FamilyAndFriendInfoViewController::clickChat()
{
    ChatOpener::openWithPartner(navigationController(), CommonHelp::textOf(m_userInfo.value(QStringLiteral("username_im"))),
                                CommonHelp::getNickName(m_userInfo));
}

void FamilyAndFriendInfoViewController::addScrollView()
{
    m_scrollView = CommonHelp::createViewWithFrame(QRectF(0, 0, 320, ScreenProfile::isFourInch() ? 504 : 416),
                                                   Qt::transparent, this);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    m_scrollView->installEventFilter(this);
}

bool FamilyAndFriendInfoViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scrollView && event->type() == QEvent::MouseButtonPress)
        tapBackView();
    return QuenvarBaseViewController::eventFilter(watched, event);
}

void FamilyAndFriendInfoViewController::addHeadImageView()
{
    const int R = m_rowHeight;
    m_headImageBackView = CommonHelp::createViewWithFrame(QRectF(0, 5, 320, 2 * R), Qt::white, m_scrollView);
    m_headImageBackView->setObjectName(QStringLiteral("headImageBackView"));
    CommonHelp::createViewWithFrame(QRectF(10, 2 * R - 1, 300, 1), kGrey223, m_headImageBackView);
    m_headImageView = CommonHelp::createImageViewWithFrame(QRectF(25, (2 * R - 65) / 2.0, 65, 65), QString(),
                                                           m_headImageBackView);
    m_headImageView->setObjectName(QStringLiteral("headImageView"));
    m_headImageView->setCornerRadius(32.5);
    m_headImageView->setMasksToBounds(true);
    m_headImageView->setContentMode(ImageView::ContentMode::AspectFill);
    m_headImageView->setBorderWidth(1);
    m_headImageView->setBorderColor(infoPageTint());
    m_headImageView->setImage(tinted(QStringLiteral("common_addHeadImage")));

    m_nickNameTextField = new TextField(m_headImageBackView);
    m_nickNameTextField->setObjectName(QStringLiteral("nickNameTextField"));
    m_nickNameTextField->setGeometry(105, 10, 190, R);
    m_nickNameTextField->setFrame(false);
    m_nickNameTextField->setFont(AppFont::font(14));
    m_nickNameTextField->setPlaceholder(QStringLiteral("昵称"));
    m_nickNameTextField->setCursorColor(infoPageTint());
    m_nickNameTextField->setStyleSheet(QStringLiteral("background: transparent;"));
    // Editing starts with a tap only: the focus the window hands on when the screen below hides
    // must not open the remark for editing.
    m_nickNameTextField->setFocusPolicy(Qt::ClickFocus);
    connect(m_nickNameTextField, &TextField::beganEditing, this, [this] { beginEditing(); });
    connect(m_nickNameTextField, &TextField::endedEditing, this, [this] { endEditing(); });
    // Return only gives up the keyboard; the end of editing sends the remark once.
    connect(m_nickNameTextField, &QLineEdit::returnPressed, m_nickNameTextField, [this] { m_nickNameTextField->clearFocus(); });
    m_nickNameTextField->show();

    m_editNickNameSign = CommonHelp::createImageViewWithFrame(QRectF(297, 10 + (R - 12) / 2.0, 12, 12),
                                                              QStringLiteral("myDevice_editSign.png"), m_headImageBackView);
    m_editNickNameSign->setObjectName(QStringLiteral("editNickNameSign"));
    m_genderView = CommonHelp::createImageViewWithFrame(QRectF(105, 50, 12, 12), QString(), m_headImageBackView);
    m_genderView->setObjectName(QStringLiteral("genderView"));
    m_ageLabel = CommonHelp::createLabelWithFrame(QRectF(127, 46, 30, 20), QStringLiteral("岁"), Qt::black,
                                                  AppFont::font(12), m_headImageBackView);
    m_ageLabel->setObjectName(QStringLiteral("ageLabel"));
    m_heightLabel = CommonHelp::createLabelWithFrame(QRectF(167, 46, 60, 20), QStringLiteral("cm"), Qt::black,
                                                     AppFont::font(12), m_headImageBackView);
    m_heightLabel->setObjectName(QStringLiteral("heightLabel"));
}

void FamilyAndFriendInfoViewController::addUserView()
{
    const int R = m_rowHeight;
    QWidget* row = CommonHelp::createViewWithFrame(QRectF(0, 5 + 2 * R, 320, R), Qt::white, m_scrollView);
    CommonHelp::createLabelWithFrame(QRectF(30, (R - 30) / 2.0, 120, 30), QStringLiteral("用户名"), Qt::black,
                                     AppFont::font(13), row);
    m_userLabel = CommonHelp::createLabelWithFrame(QRectF(100, (R - 30) / 2.0, 120, 30), QString(), Qt::black,
                                                   AppFont::font(13), row);
    m_userLabel->setObjectName(QStringLiteral("userLabel"));
    CommonHelp::createViewWithFrame(QRectF(10, R - 1, 300, 1), kGrey223, row);
}

void FamilyAndFriendInfoViewController::addSignatureView()
{
    const int R = m_rowHeight;
    m_signatureBackView = CommonHelp::createViewWithFrame(QRectF(0, 5 + 3 * R, 320, R), Qt::white, m_scrollView);
    CommonHelp::createLabelWithFrame(QRectF(30, (R - 30) / 2.0, 120, 30), QStringLiteral("个性签名"), Qt::black,
                                     AppFont::font(13), m_signatureBackView);
    m_signatureLabel = CommonHelp::createLabelWithFrame(QRectF(100, (R - 30) / 2.0, 220, 30), QString(), Qt::black,
                                                        AppFont::font(13), m_signatureBackView);
    m_signatureLabel->setObjectName(QStringLiteral("signatureLabel"));
    m_signatureLabel->setTextFormat(Qt::PlainText);
    CommonHelp::createViewWithFrame(QRectF(10, R - 1, 300, 1), kGrey223, m_signatureBackView);
}

void FamilyAndFriendInfoViewController::addSessionOrDetection()
{
    const int S = ScreenProfile::height();
    const ProfilePageRules::Bar bar = ProfilePageRules::bar(m_type, m_goType);
    QWidget* line = CommonHelp::createViewWithFrame(QRectF(0, S - 108, 320, 0.5), kGrey223, this);
    line->setObjectName(QStringLiteral("barLine"));
    line->setVisible(bar != ProfilePageRules::Bar::None);
    const QRectF barFrame(0, S - 108 + 0.5, 320, 43.5);
    auto textButton = [&](const QRectF& frame, const QString& title, const QString& name, std::function<void()> action) {
        Button* button = CommonHelp::createButtonWithFrameAndTitle(frame, title, QString(), std::move(action), this, this);
        button->setObjectName(name);
        button->setTitleColor(infoPageTint());
        button->setTitleFont(AppFont::font(14));
        button->setBackgroundColor(Qt::white);
        return button;
    };
    auto iconButton = [&](const QString& image, const QString& title, const QString& name, std::function<void()> action) {
        Button* button = textButton(barFrame, QString(), name, std::move(action));
        ImageView* icon = CommonHelp::createImageViewWithFrame(QRectF(130, (43.5 - 15) / 2, 15, 15), QString(), button);
        icon->setImage(tinted(image));
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        QLabel* label = CommonHelp::createLabelWithFrame(QRectF(150, 0, 100, 43.5), title, infoPageTint(), AppFont::font(14), button);
        label->setObjectName(name + QStringLiteral("Label"));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    };
    switch (bar) {
    case ProfilePageRules::Bar::Answer:
        textButton(QRectF(0, barFrame.y(), 160, barFrame.height()), QStringLiteral("拒绝"), QStringLiteral("refuseButton"),
                   [this] { refuse(); });
        textButton(QRectF(160, barFrame.y(), 160, barFrame.height()), QStringLiteral("同意"), QStringLiteral("agreeButton"),
                   [this] { agree(); });
        CommonHelp::createViewWithFrame(QRectF(160, barFrame.y(), 0.5, barFrame.height()), kGrey223, this);
        break;
    case ProfilePageRules::Bar::Detection:
        iconButton(QStringLiteral("tabbar_detection.png"), QStringLiteral("检测"), QStringLiteral("detectionButton"),
                   [this] { clickDetection(); });
        break;
    case ProfilePageRules::Bar::AddFriend:
        iconButton(QStringLiteral("common_plusSign.png"), QStringLiteral("加为好友"), QStringLiteral("addFriendButton"),
                   [this] { clickAddFriend(); });
        break;
    default:
        break;
    }
}

// ---- Filling ----

void FamilyAndFriendInfoViewController::viewWillAppear(bool animated)
{
    QuenvarBaseViewController::viewWillAppear(animated);
    initUserInfo();
    for (const QPointer<QWidget>& row : m_entryRows)
        delete row.data();
    m_entryRows.clear();
    delete m_permissionsBackView.data();
    if (m_goType == 0) {
        initPurview();
        if (m_type != QLatin1String("3"))
            addPermissionsView();
    } else if (ProfilePageRules::withholdsProfile(m_purview)) {
        // A request that keeps the sender's profile closed shows it closed, as his page would.
        showProfileWithheld();
    }
    if (m_type == QLatin1String("3")) {
        m_editNickNameSign->hide();
        m_nickNameTextField->setEnabled(false);
    }
}

void FamilyAndFriendInfoViewController::initUserInfo()
{
    m_userInfo = m_type == QLatin1String("2") ? ProfilePageRules::userInfoFromFriend(m_friendInfo) : m_familyInfo;
    m_userId = ProfilePageRules::shownUserId(m_type, m_goType, m_userInfo);
    m_shownRemark = CommonHelp::getNickName(m_userInfo);
    // One asking to be let in is named as the account holder knows him, as in every list.
    if ((m_goType == 1 || m_goType == 2) && !m_userId.isEmpty())
        m_shownRemark = PersonNames::shownName(m_userId, m_shownRemark);
    m_nickNameTextField->setText(m_shownRemark);
    changeNickNameTextFieldWidth();
    const int gender = NumberText::intValue(m_userInfo.value(QStringLiteral("gender")));
    m_genderView->setImage(ImageLibrary::imageNamed(gender == 0 ? QStringLiteral("userInfo_gender_female")
                                                                : QStringLiteral("userInfo_gender_male")));
    m_ageLabel->setText(ProfilePageRules::ageText(m_userInfo, Clock::today()));
    m_heightLabel->setText(ProfilePageRules::heightText(m_userInfo));
    m_userLabel->setText(CommonHelp::textOf(m_userInfo.value(QStringLiteral("account_name"))));
    const QString sign = CommonHelp::textOf(m_userInfo.value(QStringLiteral("sign")));
    m_signatureLabel->setText(sign.isEmpty() ? QStringLiteral("很明显，这家伙没个性") : sign);
    const QString avatar = CommonHelp::textOf(m_userInfo.value(QStringLiteral("avatar")));
    if (avatar.endsWith(QLatin1String("png")) || avatar.endsWith(QLatin1String("jpg"))) {
        m_headImageView->setImageWithURL(QUrl(avatar), tinted(QStringLiteral("common_addHeadImage.png")),
                                         ImageDownloader::Options(ImageDownloader::RetryFailed | ImageDownloader::RefreshCached));
        m_headImageView->setProperty("imageName", avatar);
    } else {
        const QString portrait = gender == 1 ? QStringLiteral("common_headPortrait_male.png")
                                             : QStringLiteral("common_headPortrait_female.png");
        m_headImageView->setImage(ImageLibrary::imageNamed(portrait));
        m_headImageView->setProperty("imageName", portrait);
    }
}

void FamilyAndFriendInfoViewController::showProfileWithheld()
{
    m_ageLabel->clear();
    m_heightLabel->clear();
    m_genderView->setImage(ImageLibrary::imageNamed(QStringLiteral("moodDiary_calendar_noUploadSign.png")));
    if (!m_withheldLabel) {
        m_withheldLabel = CommonHelp::createLabelWithFrame(QRectF(122, 46, 250, 20), QStringLiteral("该用户未开放个人资料"),
                                                           QColor(179, 179, 179), AppFont::font(12), m_headImageBackView);
        m_withheldLabel->setObjectName(QStringLiteral("withheldLabel"));
    }
    m_withheldLabel->show();
}

void FamilyAndFriendInfoViewController::initPurview()
{
    const int R = m_rowHeight;
    const int top = m_signatureBackView->geometry().bottom() + 1;
    if (ProfilePageRules::withholdsProfile(m_purview))
        showProfileWithheld();
    int k = 0;
    for (const ProfilePageRules::EntryRow& entry : ProfilePageRules::entryRows(m_purview)) {
        std::function<void()> tap;
        switch (entry.action) {
        case ProfilePageRules::RowAction::NoPurview:
            tap = [this] { clickNoPurview(); };
            break;
        case ProfilePageRules::RowAction::MeasurementData:
            tap = [this] { clickMeasurementDataView(); };
            break;
        case ProfilePageRules::RowAction::Topics:
            tap = [this] { clickTopicView(); };
            break;
        case ProfilePageRules::RowAction::FocusOn:
            tap = [this] { clickFocusOnView(); };
            break;
        default:
            break;
        }
        QWidget* row = addRow(top + k * R, entry.title, 250, entry.greyed ? QColor(128, 128, 128) : QColor(Qt::black), tap);
        row->setObjectName(QStringLiteral("entryRow_") + entry.flag);
        m_entryRows.append(row);
        ++k;
    }
}

void FamilyAndFriendInfoViewController::addPermissionsView()
{
    const int top = m_signatureBackView->geometry().bottom() + 1 + int(m_entryRows.size()) * m_rowHeight;
    m_permissionsBackView = addRow(top, QStringLiteral("设置权限"), 120, Qt::black, [this] { clickPermissionsView(); });
    m_permissionsBackView->setObjectName(QStringLiteral("permissionsRow"));
}

QWidget* FamilyAndFriendInfoViewController::addRow(int y, const QString& title, int titleWidth, const QColor& color,
                                                   std::function<void()> tap)
{
    const int R = m_rowHeight;
    Button* row = CommonHelp::createButtonWithFrameAndTitle(QRectF(0, y, 320, R), QString(), QString(),
                                                           tap ? tap : [] {}, this, m_scrollView);
    row->setBackgroundColor(Qt::white);
    QLabel* label = CommonHelp::createLabelWithFrame(QRectF(30, (R - 30) / 2.0, titleWidth, 30), title, color,
                                                     AppFont::font(13), row);
    label->setObjectName(QStringLiteral("title"));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    ImageView* arrow = CommonHelp::createImageViewWithFrame(QRectF(290, (R - 13) / 2.0, 8, 13),
                                                            QStringLiteral("common_gray_arrow.png"), row);
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    QWidget* line = CommonHelp::createViewWithFrame(QRectF(10, R - 1, 300, 1), kGrey223, row);
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->show();
    return row;
}

QList<QWidget*> FamilyAndFriendInfoViewController::entryRows() const
{
    QList<QWidget*> rows;
    for (const QPointer<QWidget>& row : m_entryRows)
        if (row)
            rows << row;
    return rows;
}

// ---- The remark ----

void FamilyAndFriendInfoViewController::changeNickNameTextFieldWidth()
{
    const QMargins margins = m_nickNameTextField->textMargins();
    const int textWidth = QFontMetrics(m_nickNameTextField->font()).horizontalAdvance(m_nickNameTextField->text());
    const int width = qMin(190, textWidth + margins.left() + margins.right() + 36);
    QRect frame = m_nickNameTextField->geometry();
    frame.setWidth(width);
    m_nickNameTextField->setGeometry(frame);
    m_nickNameTextField->setCursorPosition(0);
    m_editNickNameSign->move(frame.x() + width + 2, m_editNickNameSign->y());
}

void FamilyAndFriendInfoViewController::beginEditing()
{
    if (m_editButton)
        m_editButton->show();
    if (m_chatButton)
        m_chatButton->hide();
    m_nickNameTextField->setClearButtonEnabled(true);
    m_editNickNameSign->hide();
    QRect frame = m_nickNameTextField->geometry();
    frame.setWidth(190);
    m_nickNameTextField->setGeometry(frame);
}

void FamilyAndFriendInfoViewController::endEditing()
{
    // Leaving the field as it was shown changes nothing on the server.
    if (m_nickNameTextField->text() != m_shownRemark)
        uploadNewRemark(m_nickNameTextField->text());
    m_nickNameTextField->setClearButtonEnabled(false);
    if (m_editButton)
        m_editButton->hide();
    if (m_chatButton)
        m_chatButton->show();
    changeNickNameTextFieldWidth();
    m_editNickNameSign->show();
}

void FamilyAndFriendInfoViewController::tapBackView()
{
    if (m_nickNameTextField && m_nickNameTextField->hasFocus())
        m_nickNameTextField->clearFocus();
}

void FamilyAndFriendInfoViewController::uploadNewRemark(const QString& remark)
{
    if (!QuenvarClientForZazAzozuv::isReachable()) {
        CommonHelp::alertWithMessage(RequestFailure::offlineText());
        return;
    }
    const QString type = m_type;
    const QString userId = m_userId;
    // What is on its way counts as shown; a refusal brings back what the server holds.
    const QString before = m_shownRemark;
    m_shownRemark = remark;
    QPointer<FamilyAndFriendInfoViewController> self(this);
    QVariantMap parameters{{"user_id", RelationRequests::ownerServerId(ownerRecord())},
                           {"follow_user_id", userId},
                           {"remark", remark}};
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_update_remark(
        parameters, [self, type, userId, remark, before](const QVariant& data, const std::optional<ClientError>& error) {
            if (error || !data.isValid()) {
                if (self && self->m_shownRemark == remark)
                    self->m_shownRemark = before;
                CommonHelp::alertWithMessage(QStringLiteral("亲！网络不给力哦！"));
                return;
            }
            if (type == QLatin1String("2"))
                DBFriend().updateRemarkWithNewRemark(remark, userId);
            else if (type == QLatin1String("1"))
                DBUser().updateRemarkWithNewRemark(remark, userId);
            RelationRemarks::updateRemarkWithUserId(userId, remark);
        });
}

// ---- Rows and the bar ----

void FamilyAndFriendInfoViewController::clickMeasurementDataView()
{
    if (!QuenvarClient::isReachable()) {
        CommonHelp::alertWithMessage(QStringLiteral("亲！请打开网络先哦！"));
        return;
    }
    m_tapCover = CommonHelp::createViewWithFrame(QRectF(0, 0, 320, 520), Qt::transparent, this);
    m_tapCover->setObjectName(QStringLiteral("tapCover"));
    m_tapCover->raise();
    m_tapCover->show();
    QPointer<FamilyAndFriendInfoViewController> self(this);
    QuenvarClient::sharedClient()->ValidHistoryMeasurement(
        {{"user_id", m_userId}, {"terminal_user_session_key", DBUser().getUserSession()}},
        [self](const QVariant& data, const std::optional<ClientError>& error) {
            if (!self)
                return;
            delete self->m_tapCover.data();
            if (error || data.typeId() != QMetaType::QVariantMap) {
                CommonHelp::alertWithMessage(QStringLiteral("亲！网络不给力哦！"));
                return;
            }
            QVariantMap user = self->m_userInfo;
            if (CommonHelp::textOf(user.value(QStringLiteral("nick_name"))).isEmpty())
                user.insert(QStringLiteral("nick_name"), user.value(QStringLiteral("account_name")));
            ViewController* history = Destinations::personHistory.make(
                data.toMap().value(QStringLiteral("history_dates_ary")), self->m_userId, user, self->m_type);
            if (NavigationController* navigation = self->navigationController())
                navigation->pushViewController(history, true);
        });
}

void FamilyAndFriendInfoViewController::clickTopicView()
{
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(Destinations::postsList.make(QStringLiteral("user_topic"), m_userId),
                                       true);
}

void FamilyAndFriendInfoViewController::clickFocusOnView()
{
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(
            Destinations::followedCirclesAndExperts.make(m_userId),
            true);
}

void FamilyAndFriendInfoViewController::clickNoPurview()
{
    CommonHelp::alertWithMessage(QStringLiteral("并未对您开放这个权限哦！"));
}

void FamilyAndFriendInfoViewController::clickPermissionsView()
{
    getPurview();
}

void FamilyAndFriendInfoViewController::clickDetection()
{
    Window* window = Window::windowOf(this);
    TabContainer* container = TabContainer::rootOf(window);
    if (!container)
        return;
    // A family member without a local row cannot be measured here; the current user stays.
    if (!HouseholdSwitch::makeCurrentByServerId(CommonHelp::textOf(m_userInfo.value(QStringLiteral("serverID"))))) {
        CommonHelp::alertWithMessage(QStringLiteral("本机没有该家人的资料，无法检测！"));
        return;
    }
    container->jumpToDetectionViewController();
    if (NavigationController* navigation = navigationController())
        navigation->popToRootViewController(false);
}

void FamilyAndFriendInfoViewController::clickAddFriend()
{
    if (m_guard.isBusy())
        return;
    const QVariantMap owner = ownerRecord();
    const QString account = RelationRequests::accountToAsk(m_userInfo);
    if (RelationRequests::isOwnAccount(CommonHelp::textOf(m_userInfo.value(QStringLiteral("account_name"))), owner)
        || RelationRequests::isOwnAccount(account, owner)) {
        CommonHelp::alertWithMessage(QStringLiteral("不能添加本人！"));
        return;
    }
    if (account.isEmpty()) {
        CommonHelp::alertWithMessage(QStringLiteral("该用户没有账号，无法添加！"));
        return;
    }
    QPointer<FamilyAndFriendInfoViewController> self(this);
    m_guard.send(&QuenvarClientForZazAzozuv::zazAzozuv_familyAndFriend_send_request,
                 RelationRequests::profileFriendRequest(m_userInfo, owner), [self](const QVariant&) {
                     CommonHelp::alertWithMessage(QStringLiteral("您的申请已提交，请耐心等待！"));
                     if (self)
                         self->back();
                 });
}

// ---- Answers and the permission page ----

void FamilyAndFriendInfoViewController::agree()
{
    if (m_goType == 1)
        agreeOrRefuseFamilyOrFriend(QStringLiteral("1"));
    else if (m_goType == 2)
        agreeOrRefuseUserApplyJoinCircle(QStringLiteral("1"));
}

void FamilyAndFriendInfoViewController::refuse()
{
    if (m_goType == 1)
        agreeOrRefuseFamilyOrFriend(QStringLiteral("0"));
    else if (m_goType == 2)
        agreeOrRefuseUserApplyJoinCircle(QStringLiteral("0"));
}

void FamilyAndFriendInfoViewController::agreeOrRefuseFamilyOrFriend(const QString& flag)
{
    QPointer<FamilyAndFriendInfoViewController> self(this);
    m_guard.send(&QuenvarClientForZazAzozuv::zazAzozuv_user_request_check,
                 RelationRequests::requestAnswer(ownerRecord(), flag, m_messageID, m_purview), [self](const QVariant&) {
                     if (self)
                         self->answered();
                 });
}

void FamilyAndFriendInfoViewController::agreeOrRefuseUserApplyJoinCircle(const QString& flag)
{
    QPointer<FamilyAndFriendInfoViewController> self(this);
    m_guard.send(&QuenvarClientForZazAzozuv::zazAzozuv_club_check, RelationRequests::circleAnswer(ownerRecord(), flag, m_messageID),
                 [self](const QVariant&) {
                     if (self)
                         self->answered();
                 });
}

void FamilyAndFriendInfoViewController::answered()
{
    AnsweredRequestReturn::storeAndReturn(this, m_messageID);
}

void FamilyAndFriendInfoViewController::getPurview()
{
    QPointer<FamilyAndFriendInfoViewController> self(this);
    m_guard.send(&QuenvarClientForZazAzozuv::zazAzozuv_purview_view,
                 RelationRequests::purviewView(ownerRecord(), CommonHelp::textOf(m_userInfo.value(QStringLiteral("serverID")))),
                 [self](const QVariant& data) {
                     NavigationController* navigation = self ? self->navigationController() : nullptr;
                     if (!navigation)
                         return;
                     auto* page = new SetPermissionsViewController;
                     page->setUserId(self->m_userId);
                     page->setType(self->m_type == QLatin1String("1") ? 4 : 3);
                     page->setPurview(data.toMap().value(QStringLiteral("purview")).toList());
                     navigation->pushViewController(page, true);
                 });
}

void FamilyAndFriendInfoViewController::back()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewController(true);
}
