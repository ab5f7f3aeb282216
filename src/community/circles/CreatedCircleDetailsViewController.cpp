#include "community/circles/CreatedCircleDetailsViewController.h"

#include "api/CloudUploadRoad.h"
#include "api/QuenvarClientForZazAzozuv.h"
#include "api/ServerChange.h"
#include "community/circles/CircleContact.h"
#include "community/circles/CircleJoinExitRequest.h"
#include "community/circles/CircleOwner.h"
#include "community/circles/CreatedCircleHomeViewController.h"
#include "community/rules/CircleChanges.h"
#include "community/rules/CircleCreationRules.h"
#include "community/rules/CircleRowRules.h"
#include "community/rules/CircleStates.h"
#include "platform/foundation/ChangeNotice.h"
#include "platform/foundation/NumberText.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/TextField.h"
#include "platform/kit/TextView.h"
#include "ui/PersonNames.h"
#include "ui/AnsweredRequestReturn.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageLibrary.h"
#include "ui/PageBackground.h"
#include "ui/PageChrome.h"
#include "ui/PhotoCropRoad.h"
#include "ui/RequestFailure.h"
#include "ui/ThemeColor.h"

#include <QLabel>
#include <QUrl>

namespace {

constexpr int kBackHeight = 130;

Button* wideButton(const QString& title, const QString& name, const QColor& colour, int top, std::function<void()> action,
                   QWidget* page)
{
    Button* button = CommonHelp::createButtonWithFrameAndTitle(QRectF(20, top, 280, 40), title, QString(),
                                                               std::move(action), page, page);
    button->setObjectName(name);
    button->setBackgroundColor(colour);
    button->setCornerRadius(5);
    button->setTitleColor(Qt::white);
    button->setTitleFont(AppFont::font(15));
    return button;
}

QLabel* line(const QRectF& frame, const QString& text, const QColor& colour, int points, QWidget* parent,
             const QString& name)
{
    QLabel* label = CommonHelp::createLabelWithFrame(frame, text, colour, AppFont::font(points), parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// A failure without the server's word: its text is what the user sees.
ClientError saveFailed()
{
    return ClientError(QStringLiteral("保存失败，请检查网络后重试！"), -1);
}

} // namespace

CreatedCircleDetailsViewController::CreatedCircleDetailsViewController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("CreatedCircleDetailsViewController"));
}

void CreatedCircleDetailsViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    PageChrome::apply(this, PageBackground::grey);
    setTitle(QStringLiteral("圈子详情"));
    CircleStates::forAccount(CircleOwner::serverId());

    m_backImageView = CommonHelp::createImageViewWithFrame(QRectF(0, 0, 320, kBackHeight), QString(), this);
    m_backImageView->setObjectName(QStringLiteral("backImageView"));
    m_backImageView->setContentMode(ImageView::ContentMode::AspectFill);
    m_backImageView->setMasksToBounds(true);
    m_headImageView = CommonHelp::createImageViewWithFrame(QRectF(15, kBackHeight - 30, 60, 60), QString(), this);
    m_headImageView->setObjectName(QStringLiteral("circleHead"));
    m_headImageView->setCornerRadius(30);
    m_headImageView->setMasksToBounds(true);
    m_headImageView->setContentMode(ImageView::ContentMode::AspectFill);
    m_nameLabel = line(QRectF(85, kBackHeight + 5, 225, 20), QString(), Qt::black, 15, this, QStringLiteral("circleName"));
    m_memberLabel = line(QRectF(85, kBackHeight + 28, 225, 18), QString(), QColor(102, 102, 102), 12, this,
                         QStringLiteral("memberCount"));
    CommonHelp::createViewWithFrame(QRectF(0, kBackHeight + 52, 320, 1), QColor(223, 223, 223), this);
    const int top = kBackHeight + 60;
    if (isMaker() && m_from != 2) {
        addMakerForm(top);
    } else {
        line(QRectF(15, top, 290, 18), QStringLiteral("圈子宣言"), Qt::black, 13, this, QString());
        m_declarationLabel = line(QRectF(15, top + 22, 290, 60), QString(), QColor(102, 102, 102), 13, this,
                                  QStringLiteral("circleDeclaration"));
        int actions = top + 95;
        // An invitation's page answers it; the others write to the maker too.
        if (m_from != 2 && CircleContact::addButton(QRectF(20, actions, 280, 40), m_circle, this))
            actions += 60;
        addActions(actions);
    }
    showCircle();
    CircleStates::listen(this, m_circle.clubId(), [this](const CircleState&) { followState(); });
    followState();
}

void CreatedCircleDetailsViewController::followState()
{
    // One no longer in the circle, or in a circle that is gone, has no way out of it to offer.
    if (m_actionButton && m_actionButton->objectName() == QLatin1String("exitCircleButton"))
        m_actionButton->setVisible(CircleStates::of(m_circle.clubId()).offersActions());
}

void CreatedCircleDetailsViewController::showCircle()
{
    if (m_circle.backImages().isEmpty())
        m_backImageView->setImage(ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_common_circleDefaultBackImage.png")));
    else
        m_backImageView->setImageWithURL(QUrl(m_circle.backImages()),
                                         ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_common_image_default.png")));
    if (!m_newBackground.isNull())
        m_backImageView->setImage(m_newBackground);
    if (m_circle.avatar().isEmpty())
        m_headImageView->setImage(ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_common_circleDefaultHead.png")));
    else
        m_headImageView->setImageWithURL(
            QUrl(m_circle.avatar()), ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_common_headPortrait_default_65.png")));
    QString name = m_circle.clubName();
    if (!m_circle.clubCode().isEmpty())
        name += QStringLiteral("(") + m_circle.clubCode() + QStringLiteral(")");
    m_nameLabel->setText(name);
    QString members = QStringLiteral("成员 ") + NumberText::integer(m_circle.memberCount());
    if (m_circle.creator() && !m_circle.creator()->accountName().isEmpty())
        members += QStringLiteral("    圈主：")
            + PersonNames::shownName(m_circle.creator()->userId(), m_circle.creator()->accountName());
    m_memberLabel->setText(members);
    if (m_declarationLabel)
        m_declarationLabel->setText(m_circle.circleDescription());
}

// ---- The maker's form ----

void CreatedCircleDetailsViewController::addMakerForm(int top)
{
    line(QRectF(15, top + 8, 70, 20), QStringLiteral("圈子名称"), Qt::black, 13, this, QString());
    m_nameField = new TextField(this);
    m_nameField->setObjectName(QStringLiteral("nameField"));
    m_nameField->setGeometry(90, top, 215, 34);
    m_nameField->setMaximumLength(CircleCreationRules::nameLimit);
    m_nameField->setText(m_circle.clubName());
    m_nameField->setFont(AppFont::font(14));
    m_nameField->show();
    line(QRectF(15, top + 44, 70, 20), QStringLiteral("圈子宣言"), Qt::black, 13, this, QString());
    m_declarationView = new TextView(this);
    m_declarationView->setObjectName(QStringLiteral("declarationView"));
    m_declarationView->setGeometry(90, top + 42, 215, 70);
    m_declarationView->setMaximumLength(CircleCreationRules::sloganLimit);
    m_declarationView->setText(m_circle.circleDescription());
    m_declarationView->setFont(AppFont::font(13));
    m_declarationView->show();
    Button* change = CommonHelp::createButtonWithFrameAndTitle(QRectF(15, top + 122, 140, 34), QStringLiteral("更换背景图"),
                                                               QString(), [this] { chooseBackground(); }, this, this);
    change->setObjectName(QStringLiteral("changeBackImageButton"));
    change->setTitleColor(ThemeColor::gloablTextColor());
    change->setTitleFont(AppFont::font(14));
    change->setCornerRadius(5);
    change->setBorderColor(ThemeColor::gloablTextColor());
    change->setBorderWidth(1);
    m_actionButton = wideButton(QStringLiteral("保存"), QStringLiteral("saveButton"), ThemeColor::gloablTextColor(),
                                top + 172, [this] { save(); }, this);
    m_uploadRoad = new CloudUploadRoad(this);
    m_cropRoad = new PhotoCropRoad(this, [this](const QImage& picture) { backgroundTaken(picture); });
}

void CreatedCircleDetailsViewController::chooseBackground()
{
    QPointer<CreatedCircleDetailsViewController> self(this);
    AlertView::actionSheet(QString(), QStringLiteral("取消"), QString(),
                           {QStringLiteral("拍照"), QStringLiteral("从相册中选取")}, [self](int index) {
                               if (!self || index > 1)
                                   return;
                               self->m_cropRoad->setCropFrame(CircleCreationRules::backCropFrame(ScreenProfile::height()),
                                                              true);
                               self->m_cropRoad->takePhoto(index);
                           })
        ->show();
}

void CreatedCircleDetailsViewController::backgroundTaken(const QImage& picture)
{
    m_newBackground = picture;
    m_backImageView->setImage(picture);
}

void CreatedCircleDetailsViewController::save()
{
    if (isBusy())
        return;
    const CircleCreationRules::Form form{m_nameField->text().trimmed(), m_declarationView->text().trimmed(), true};
    if (const std::optional<QString> problem = CircleCreationRules::formProblem(form)) {
        CommonHelp::alertWithMessage(*problem);
        return;
    }
    if (!RequestGuard::reachableOrSaySo())
        return;
    m_request.begin(true);
    if (m_newBackground.isNull()) {
        sendEdit(QString());
        return;
    }
    QPointer<CreatedCircleDetailsViewController> self(this);
    m_uploadRoad->uploadCommunityPicture(m_newBackground, nullptr,
                                         [self](const QString& key, const std::optional<ClientError>& error) {
                                             if (!self)
                                                 return;
                                             // The circle keeps its old background unless the new one arrived.
                                             if (error || key.isEmpty()) {
                                                 self->m_request.finish(error ? error : saveFailed());
                                                 return;
                                             }
                                             self->sendEdit(key);
                                         });
}

void CreatedCircleDetailsViewController::sendEdit(const QString& backImageKey)
{
    QVariantMap parameters{{QStringLiteral("club_id"), m_circle.clubId()},
                           {QStringLiteral("club_name"), m_nameField->text().trimmed()},
                           {QStringLiteral("description"), m_declarationView->text().trimmed()},
                           {QStringLiteral("club_purview"), NumberText::integer(m_circle.circlePurview())},
                           {QStringLiteral("avatar_have_flag"), QStringLiteral("0")}};
    if (!backImageKey.isEmpty())
        parameters.insert(QStringLiteral("back_images"), backImageKey);
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_user_club_edit(
        parameters, ServerChange<std::optional<QVariantMap>>::completion(
                        this,
                        [](const QVariant& data) -> std::optional<QVariantMap> {
                            if (data.typeId() != QMetaType::QVariantMap)
                                return std::nullopt;
                            CircleChanges::edited(data.toMap());
                            return data.toMap();
                        },
                        [this](const std::optional<std::optional<QVariantMap>>& circle, const std::optional<ClientError>& error) {
                            const bool succeeded = circle && *circle;
                            if (!m_request.finish(succeeded ? std::nullopt : (error ? error : saveFailed())) || !succeeded)
                                return;
                            edited(**circle);
                        }));
}

void CreatedCircleDetailsViewController::edited(const QVariantMap& circle)
{
    const int standing = m_circle.circleStatus();
    m_circle = Circle(circle);
    if (m_circle.circleStatus() == 0)
        m_circle.setCircleStatus(standing);
    m_newBackground = QImage();
    showCircle();
    CommonHelp::alertWithMessage(QStringLiteral("圈子资料已保存！"));
    if (m_delegate)
        m_delegate->modifyBackgroundImageSuccess();
}

// ---- Joining, leaving, answering an invitation ----

void CreatedCircleDetailsViewController::addActions(int top)
{
    if (m_from == 2) {
        Button* agree = CommonHelp::createButtonWithFrameAndTitle(QRectF(20, top, 130, 40), QStringLiteral("同意"), QString(),
                                                                  [this] { answerInvitation(true); }, this, this);
        agree->setObjectName(QStringLiteral("agreeButton"));
        agree->setBackgroundColor(ThemeColor::gloablTextColor());
        Button* refuse = CommonHelp::createButtonWithFrameAndTitle(
            QRectF(170, top, 130, 40), QStringLiteral("拒绝"), QString(), [this] { answerInvitation(false); }, this, this);
        refuse->setObjectName(QStringLiteral("refuseButton"));
        refuse->setBackgroundColor(QColor(160, 160, 160));
        for (Button* button : {agree, refuse}) {
            button->setCornerRadius(5);
            button->setTitleColor(Qt::white);
            button->setTitleFont(AppFont::font(15));
        }
        m_actionButton = agree;
        return;
    }
    const int standing = m_circle.circleStatus();
    const int purview = m_circle.circlePurview();
    if (standing == 4) {
        m_actionButton = wideButton(QStringLiteral("退出圈子"), QStringLiteral("exitCircleButton"), QColor(255, 102, 102),
                                    top, [this] { askToExit(); }, this);
    } else if (standing == 2 || standing == 3) {
        m_actionButton = wideButton(QStringLiteral("已请求"), QStringLiteral("joinCircleButton"), QColor(180, 180, 180), top,
                                    [] { CommonHelp::alertWithMessage(CircleRowRules::pendingRequestText()); }, this);
    } else if (purview == 1 || purview == 2) {
        m_actionButton = wideButton(purview == 1 ? QStringLiteral("加入圈子") : QStringLiteral("申请加入"),
                                    QStringLiteral("joinCircleButton"), ThemeColor::gloablTextColor(), top,
                                    [this] { join(); }, this);
    }
}

void CreatedCircleDetailsViewController::join()
{
    QPointer<CreatedCircleDetailsViewController> self(this);
    CircleJoinExitRequest::send(m_request, 1, m_circle.clubId(), {}, [self] {
        if (self)
            self->joined();
    });
}

void CreatedCircleDetailsViewController::joined()
{
    NavigationController* navigation = navigationController();
    if (m_circle.circlePurview() == 1) {
        m_circle.setCircleStatus(4);
        m_circle.setMemberCount(m_circle.memberCount() + 1);
        auto* home = new CreatedCircleHomeViewController;
        home->setCircle(m_circle);
        if (navigation)
            navigation->pushViewController(home, true);
        else
            delete home;
        return;
    }
    if (m_circle.circlePurview() == 2 && m_delegate)
        m_delegate->applyJoinCreatedCircleSuccess();
    if (navigation)
        navigation->popViewController(true);
}

void CreatedCircleDetailsViewController::askToExit()
{
    QPointer<CreatedCircleDetailsViewController> self(this);
    (new AlertView(QString(), CircleRowRules::exitQuestionText(), QStringLiteral("取消"), {QStringLiteral("确定")},
                   [self](int index) {
                       if (!self || index != 1)
                           return;
                       CircleJoinExitRequest::leave(self->m_request, self->m_circle.clubId(), [self] {
                           if (self)
                               self->exited();
                       });
                   }))
        ->show();
}

void CreatedCircleDetailsViewController::exited()
{
    NavigationController* navigation = navigationController();
    if (m_delegate && m_delegate->closesWithTheCircle()) {
        if (navigation)
            navigation->popToRootViewController(true);
        return;
    }
    if (m_delegate)
        m_delegate->exitCreatedCircleSuccess();
    if (navigation)
        navigation->popViewController(true);
}

void CreatedCircleDetailsViewController::answerInvitation(bool agree)
{
    if (isBusy() || !RequestGuard::reachableOrSaySo())
        return;
    m_request.begin(true);
    QVariantMap parameters{{QStringLiteral("user_id"), CircleOwner::serverId()},
                           {QStringLiteral("request_flag"), agree ? QStringLiteral("1") : QStringLiteral("0")},
                           {QStringLiteral("role_type"), NumberText::integer(CircleOwner::roleType())},
                           {QStringLiteral("id"), m_msguuid}};
    QPointer<CreatedCircleDetailsViewController> self(this);
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_user_check(
        parameters, [self](const QVariant&, const std::optional<ClientError>& error) {
            if (!self || !self->m_request.finish(error) || error)
                return;
            AnsweredRequestReturn::storeAndReturn(self, self->m_msguuid);
        });
}
