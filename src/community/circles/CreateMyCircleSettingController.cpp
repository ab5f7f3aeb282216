#include "community/circles/CreateMyCircleSettingController.h"

#include "api/QuenvarClientForZazAzozuv.h"
#include "community/CircleRefusal.h"
#include "community/circles/AddCircleListViewController.h"
#include "community/circles/CircleJoinExitRequest.h"
#include "community/circles/CircleOwner.h"
#include "community/circles/CreatedCircleDetailsViewController.h"
#include "community/circles/CreatedCircleHomeViewController.h"
#include "community/circles/PopularCircleRankingViewController.h"
#include "community/experts/CircleAndHealthExpertsSearchViewController.h"
#include "community/rules/CircleChanges.h"
#include "community/rules/CircleRowRules.h"
#include "community/rules/CircleStates.h"
#include "community/rules/GoneCircles.h"
#include "platform/foundation/ChangeNotice.h"
#include "platform/foundation/NumberText.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Switch.h"
#include "store/DBCircle.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/PageBackground.h"
#include "ui/PageChrome.h"
#include "ui/RequestFailure.h"
#include "ui/ThemeColor.h"

#include <QLabel>
#include <QSignalBlocker>

namespace {

constexpr int kPurviewTop = 110;
constexpr int kPurviewRow = 40;

QString flagOf(const QVariant& entry)
{
    return entry.toMap().value(QStringLiteral("flag")).toString();
}

} // namespace

CreateMyCircleSettingController::CreateMyCircleSettingController(QWidget* parent) : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("CreateMyCircleSettingController"));
}

void CreateMyCircleSettingController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    PageChrome::apply(this, PageBackground::grey);
    setTitle(QStringLiteral("圈子设置"));
    m_title = CommonHelp::createLabelWithFrame(QRectF(15, 12, 290, 22), QString(), Qt::black, AppFont::font(16), this);
    m_title->setObjectName(QStringLiteral("circleName"));
    showTitle();
    // An edit from the details page this one opens: the next edit starts from what the server keeps.
    CircleChanges::notice().listen(this, [this] { takeInEdit(); });

    Button* details = CommonHelp::createButtonWithFrameAndTitle(
        QRectF(0, 44, 320, 44), isMaker() ? QStringLiteral("   编辑圈子资料") : QStringLiteral("   圈子资料"), QString(),
        [this] { openDetails(); }, this, this);
    details->setObjectName(QStringLiteral("circleDetailsRow"));
    details->setBackgroundColor(Qt::white);
    details->setTitleColor(Qt::black);
    details->setTitleFont(AppFont::font(15));
    details->setTitleAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QLabel* arrow = CommonHelp::createLabelWithFrame(QRectF(295, 44, 15, 44), QStringLiteral("›"), QColor(170, 170, 170),
                                                     AppFont::font(20), this);
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_purviewBox = new QWidget(this);
    m_purviewBox->setObjectName(QStringLiteral("purviewBox"));
    m_purviewBox->setGeometry(0, kPurviewTop, 320, 0);
    m_purviewBox->show();

    if (isMaker()) {
        m_actionButton = CommonHelp::createButtonWithFrameAndTitle(QRectF(20, 0, 280, 40), QStringLiteral("删除圈子"),
                                                                   QString(), [this] { askToDelete(); }, this, this);
        m_actionButton->setObjectName(QStringLiteral("deleteCircleButton"));
    } else if (isMember()) {
        m_actionButton = CommonHelp::createButtonWithFrameAndTitle(QRectF(20, 0, 280, 40), QStringLiteral("退出圈子"),
                                                                   QString(), [this] { askToExit(); }, this, this);
        m_actionButton->setObjectName(QStringLiteral("exitCircleButton"));
    } else if (m_circle.circleStatus() == 1 && (m_circle.circlePurview() == 1 || m_circle.circlePurview() == 2)) {
        m_actionButton = CommonHelp::createButtonWithFrameAndTitle(QRectF(20, 0, 280, 40), QStringLiteral("加入圈子"),
                                                                   QString(), [this] { join(); }, this, this);
        m_actionButton->setObjectName(QStringLiteral("joinCircleButton"));
    }
    if (m_actionButton) {
        m_actionButton->setBackgroundColor(m_actionButton->objectName() == QLatin1String("joinCircleButton")
                                               ? ThemeColor::gloablTextColor()
                                               : QColor(255, 102, 102));
        m_actionButton->setCornerRadius(5);
        m_actionButton->setTitleColor(Qt::white);
        m_actionButton->setTitleFont(AppFont::font(15));
        m_actionButton->move(20, kPurviewTop + 20);
    }
    CircleStates::forAccount(CircleOwner::serverId());
    m_openedInside = isMaker() || isMember();
    // Where the way out was, once there is none: why.
    m_stateLabel = CommonHelp::createLabelWithFrame(QRectF(20, kPurviewTop + 20, 280, 40), QString(), QColor(153, 153, 153),
                                                    AppFont::font(14), this);
    m_stateLabel->setObjectName(QStringLiteral("circleStateLabel"));
    m_stateLabel->setAlignment(Qt::AlignCenter);
    m_stateLabel->setTextFormat(Qt::PlainText);
    m_stateLabel->hide();
    CircleStates::listen(this, m_circle.clubId(), [this](const CircleState&) { followState(); });
    followState();
    // The maker opens everything to his own circle: he has no permissions to set.
    if (!isMaker())
        loadPurviews();
}

void CreateMyCircleSettingController::followState()
{
    const CircleState state = CircleStates::of(m_circle.clubId());
    // One who may join still chooses what to open, unless the circle is gone.
    const bool offered = m_openedInside ? state.offersActions() : state.standing != CircleState::Standing::Gone;
    for (int i = 0; i < m_switches.size() && i < m_entries.size(); ++i)
        m_switches.at(i)->setEnabled(offered && m_entries.at(i).toMap().value(QStringLiteral("select_flag")).toInt() != 1);
    if (m_actionButton)
        m_actionButton->setVisible(offered);
    // The server's words, or the outsider's text, for a page whose actions are gone.
    m_stateLabel->setText(state.words);
    m_stateLabel->setVisible(!offered && m_openedInside && !state.words.isEmpty());
}

// ---- What the user opens to the circle ----

void CreateMyCircleSettingController::loadPurviews()
{
    if (m_request.isBusy() || !RequestGuard::reachableOrSaySo())
        return;
    m_request.begin(true);
    QVariantMap parameters{{QStringLiteral("request_flag"), QStringLiteral("4")}};
    QPointer<CreateMyCircleSettingController> self(this);
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_purview_list(
        parameters, [self](const QVariant& data, const std::optional<ClientError>& error) {
            if (!self || !self->m_request.finish(error) || error)
                return;
            const QVariantList entries = data.toMap().value(QStringLiteral("purview_list")).toList();
            if (!self->isMember()) {
                self->showPurviews(entries, {});
                return;
            }
            // A member sees what he opened when he joined.
            self->m_request.begin(true);
            QVariantMap view{{QStringLiteral("request_flag"), QStringLiteral("club")},
                             {QStringLiteral("user_id"), CircleOwner::serverId()},
                             {QStringLiteral("club_id"), self->m_circle.clubId()},
                             {QStringLiteral("role_type"), NumberText::integer(CircleOwner::roleType())}};
            QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_purview_view(
                view, [self, entries](const QVariant& values, const std::optional<ClientError>& viewError) {
                    CircleRefusal::heard(viewError);
                    if (!self || !self->m_request.finish(viewError) || viewError)
                        return;
                    self->showPurviews(entries, values.toMap().value(QStringLiteral("purview")).toList());
                });
        });
}

void CreateMyCircleSettingController::showPurviews(const QVariantList& entries, const QVariantList& values)
{
    m_entries = entries;
    qDeleteAll(m_purviewBox->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    m_switches.clear();
    QLabel* heading = CommonHelp::createLabelWithFrame(QRectF(15, 0, 290, 30), QStringLiteral("向圈子开放"),
                                                       QColor(102, 102, 102), AppFont::font(13), m_purviewBox);
    heading->show();
    int y = 30;
    for (const QVariant& entry : entries) {
        const QVariantMap item = entry.toMap();
        QString value = item.value(QStringLiteral("value")).toString();
        for (const QVariant& chosen : values)
            if (flagOf(chosen) == flagOf(entry))
                value = chosen.toMap().value(QStringLiteral("value")).toString();
        QWidget* row = CommonHelp::createViewWithFrame(QRectF(0, y, 320, kPurviewRow), Qt::white, m_purviewBox);
        QLabel* name = CommonHelp::createLabelWithFrame(QRectF(15, 0, 200, kPurviewRow),
                                                        item.value(QStringLiteral("name")).toString(), Qt::black,
                                                        AppFont::font(14), row);
        name->setObjectName(QStringLiteral("purviewName"));
        auto* toggle = new Switch(row);
        toggle->setObjectName(QStringLiteral("purview_") + flagOf(entry));
        toggle->move(255, (kPurviewRow - toggle->height()) / 2);
        toggle->setOn(value == QLatin1String("1") || value == QLatin1String("2"));
        m_acceptedPurviews.insert(flagOf(entry), toggle->isOn());
        // A permission the circle requires stays open.
        toggle->setEnabled(item.value(QStringLiteral("select_flag")).toInt() != 1);
        toggle->show();
        if (isMember())
            connect(toggle, &Switch::valueChanged, this, [this] { changePurview(); });
        row->show();
        m_switches << toggle;
        y += kPurviewRow + 1;
    }
    m_purviewBox->resize(320, y);
    if (m_actionButton)
        m_actionButton->move(20, kPurviewTop + y + 20);
    m_stateLabel->move(20, kPurviewTop + y + 20);
    followState();
}

void CreateMyCircleSettingController::showAcceptedPurviews()
{
    for (int i = 0; i < m_entries.size() && i < m_switches.size(); ++i) {
        const QString flag = flagOf(m_entries.at(i));
        if (!m_acceptedPurviews.contains(flag))
            continue;
        const QSignalBlocker quiet(m_switches.at(i));
        m_switches.at(i)->setOn(m_acceptedPurviews.value(flag).toBool());
    }
}

QVariantMap CreateMyCircleSettingController::chosenPurviews() const
{
    QVariantMap chosen;
    for (int i = 0; i < m_entries.size() && i < m_switches.size(); ++i) {
        const QString flag = flagOf(m_entries.at(i));
        if (!flag.isEmpty())
            chosen.insert(flag, m_switches.at(i)->isOn() ? QStringLiteral("1") : QStringLiteral("0"));
    }
    return chosen;
}

void CreateMyCircleSettingController::changePurview()
{
    if (!RequestGuard::reachableOrSaySo()) {
        showAcceptedPurviews();
        return;
    }
    const QVariantMap chosen = chosenPurviews();
    QVariantMap parameters = chosen;
    parameters.insert(QStringLiteral("request_flag"), QStringLiteral("club"));
    parameters.insert(QStringLiteral("user_id"), CircleOwner::serverId());
    parameters.insert(QStringLiteral("club_id"), m_circle.clubId());
    parameters.insert(QStringLiteral("role_type"), NumberText::integer(CircleOwner::roleType()));
    QPointer<CreateMyCircleSettingController> self(this);
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_purview_change(
        parameters, [self, chosen](const QVariant&, const std::optional<ClientError>& error) {
            CircleRefusal::heard(error);
            if (!self)
                return;
            if (!error) {
                for (auto it = chosen.cbegin(); it != chosen.cend(); ++it)
                    self->m_acceptedPurviews.insert(it.key(), it.value().toString() == QLatin1String("1"));
                return;
            }
            // The server did not take it: the switches show what it keeps.
            self->showAcceptedPurviews();
            RequestFailure::handle(self, error);
        });
}

void CreateMyCircleSettingController::showTitle()
{
    QString name = m_circle.clubName();
    if (!m_circle.clubCode().isEmpty())
        name += QStringLiteral("(") + m_circle.clubCode() + QStringLiteral(")");
    m_title->setText(name);
}

void CreateMyCircleSettingController::takeInEdit()
{
    const QVariantMap edited = CircleChanges::lastEdited();
    if (Circle(edited).clubId() != m_circle.clubId())
        return;
    QVariantMap circle = m_circle.toDic();
    for (auto field = edited.cbegin(); field != edited.cend(); ++field)
        circle.insert(field.key(), field.value());
    const int standing = m_circle.circleStatus();
    const int managed = m_circle.manageFlag();
    m_circle = Circle(circle);
    m_circle.setCircleStatus(standing);
    m_circle.setManageFlag(managed);
    showTitle();
}

void CreateMyCircleSettingController::openDetails()
{
    NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    auto* page = new CreatedCircleDetailsViewController;
    page->setCircle(m_circle);
    navigation->pushViewController(page, true);
}

// ---- In and out ----

void CreateMyCircleSettingController::join()
{
    QPointer<CreateMyCircleSettingController> self(this);
    CircleJoinExitRequest::send(m_request, 1, m_circle.clubId(), chosenPurviews(), [self] {
        if (self)
            self->joined();
    });
}

void CreateMyCircleSettingController::joined()
{
    NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    if (m_circle.circlePurview() == 1) {
        m_circle.setCircleStatus(4);
        m_circle.setMemberCount(m_circle.memberCount() + 1);
        auto* home = new CreatedCircleHomeViewController;
        home->setCircle(m_circle);
        navigation->pushViewController(home, true);
        return;
    }
    // Asked to join: the ranking tab the user came from hears of it, else the search results.
    const QList<ViewController*> stack = navigation->viewControllers();
    for (auto it = stack.crbegin(); it != stack.crend(); ++it) {
        if (auto* page = qobject_cast<AddCircleListViewController*>(*it)) {
            if (PopularCircleRankingViewController* tab = page->rankingTheUserCameFrom())
                tab->applyJoinCreatedCircleSuccess();
            navigation->popToViewController(page, true);
            return;
        }
    }
    for (auto it = stack.crbegin(); it != stack.crend(); ++it) {
        if (qobject_cast<CircleAndHealthExpertsSearchViewController*>(*it)) {
            navigation->popToViewController(*it, true);
            return;
        }
    }
    navigation->popViewController(true);
}

void CreateMyCircleSettingController::askToExit()
{
    QPointer<CreateMyCircleSettingController> self(this);
    (new AlertView(QString(), CircleRowRules::exitQuestionText(), QStringLiteral("取消"), {QStringLiteral("确定")},
                   [self](int index) {
                       if (!self || index != 1)
                           return;
                       CircleJoinExitRequest::leave(self->m_request, self->m_circle.clubId(), [self] {
                           if (self && self->navigationController())
                               self->navigationController()->popToRootViewController(true);
                       });
                   }))
        ->show();
}

void CreateMyCircleSettingController::askToDelete()
{
    QPointer<CreateMyCircleSettingController> self(this);
    (new AlertView(QString(), QStringLiteral("删除后圈子的成员和话题都将清除，确定删除该圈子吗？"), QStringLiteral("取消"),
                   {QStringLiteral("删除")}, [self](int index) {
                       if (self && index == 1)
                           self->deleteCircle();
                   }))
        ->show();
}

void CreateMyCircleSettingController::deleteCircle()
{
    if (isBusy() || !RequestGuard::reachableOrSaySo())
        return;
    m_request.begin(true);
    QVariantMap parameters{{QStringLiteral("club_id"), m_circle.clubId()},
                           {QStringLiteral("user_id"), CircleOwner::serverId()}};
    QPointer<CreateMyCircleSettingController> self(this);
    const QString clubId = m_circle.clubId();
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuvs_user_club_del(
        parameters, [self, clubId](const QVariant&, const std::optional<ClientError>& error) {
            CircleRefusal::heard(error);
            if (!error) {
                // Deleted on the server: the phone's lists let it go even when the page is gone.
                DBCircle().deleteCircleWithCircleId(clubId);
                GoneCircles::tell(clubId);
            }
            if (!self || !self->m_request.finish(error) || error)
                return;
            CommonHelp::alertWithMessage(QStringLiteral("圈子已删除！"));
            if (NavigationController* navigation = self->navigationController())
                navigation->popToRootViewController(true);
        });
}
