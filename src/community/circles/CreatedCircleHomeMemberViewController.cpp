#include "community/circles/CreatedCircleHomeMemberViewController.h"

#include "api/QuenvarClientForZazAzozuv.h"
#include "community/CircleRefusal.h"
#include "community/admin/MainCell.h"
#include "community/circles/CircleOwner.h"
#include "community/circles/CreatedCircleHomeMember_InvisterViewController.h"
#include "community/rules/CircleChanges.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "store/QuenvarUserDefault.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageLibrary.h"
#include "ui/PersonNames.h"
#include "ui/PageBackground.h"
#include "ui/ThemeColor.h"

#include <QLabel>
#include <QUrl>

namespace {

constexpr int kInviteBarHeight = 44;

// The user the app is showing, as the member requests name him.
QString currentUserServerId()
{
    const QString shown = QuenvarUserDefault::GetCurrentUser().value(QStringLiteral("serverID")).toString();
    return shown.isEmpty() ? CircleOwner::serverId() : shown;
}

QString text(const QVariantMap& row, const char* key)
{
    return row.value(QLatin1String(key)).toString();
}

QString shownName(const QVariantMap& member)
{
    return PersonNames::shownName(PersonNames::fromServerRow(member));
}

} // namespace

CreatedCircleHomeMemberViewController::CreatedCircleHomeMemberViewController(QWidget* parent)
    : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("CreatedCircleHomeMemberViewController"));
}

void CreatedCircleHomeMemberViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    PageBackground::fill(this);
    m_inviteButton = CommonHelp::createButtonWithFrameAndTitle(QRectF(10, 6, 300, kInviteBarHeight - 12),
                                                               QStringLiteral("邀请好友加入"), QString(),
                                                               [this] { invite(); }, this, this);
    m_inviteButton->setObjectName(QStringLiteral("inviteButton"));
    m_inviteButton->setBackgroundColor(ThemeColor::gloablTextColor());
    m_inviteButton->setTitleColor(Qt::white);
    m_inviteButton->setTitleFont(AppFont::font(14));
    m_inviteButton->setCornerRadius(5);
    m_inviteButton->setVisible(m_invitingOffered);
    m_tableView = new TableView(TableView::Style::Plain, this);
    m_tableView->setObjectName(QStringLiteral("memberTable"));
    m_tableView->setSeparatorsHidden(true);
    m_tableView->setRowHeight(MainCell::rowHeight);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->show();
    m_requestFailView = new RequestFailView(QRectF(), this);
    m_requestFailView->setRequestFailViewDelegate(this);
    m_requestFailView->hide();
    if (!m_invitingOffered)
        showFailure(m_circleRefusal);
    layoutPage();
}

void CreatedCircleHomeMemberViewController::resizeEvent(QResizeEvent* event)
{
    QuenvarBaseViewController::resizeEvent(event);
    layoutPage();
}

void CreatedCircleHomeMemberViewController::layoutPage()
{
    if (!m_tableView)
        return;
    // Without the invite bar the list starts at the top: no empty band where the bar was.
    const int top = m_invitingOffered ? kInviteBarHeight : 0;
    m_tableView->setGeometry(0, top, width(), qMax(0, height() - top));
    m_requestFailView->setGeometry(rect());
}

void CreatedCircleHomeMemberViewController::showFailure(const QString& failure)
{
    m_requestFailView->showFailure(failure);
    m_requestFailView->show();
    m_requestFailView->raise();
}

void CreatedCircleHomeMemberViewController::requestAgain()
{
    if (!m_invitingOffered) {
        emit circleReadAgainAsked();
        return;
    }
    m_requestFailView->hide();
    loadMembers();
}

void CreatedCircleHomeMemberViewController::viewWillAppear(bool animated)
{
    QuenvarBaseViewController::viewWillAppear(animated);
    // A circle the server no longer shows has no members to ask for: the panel says why.
    if (m_invitingOffered)
        loadMembers();
}

void CreatedCircleHomeMemberViewController::ask(Endpoint endpoint, const QVariantMap& extra,
                                                std::function<void(const QVariantMap&)> answered,
                                                std::function<void(const QString&)> failed)
{
    if (m_request.isBusy() || !RequestGuard::reachableOrSaySo())
        return;
    m_request.begin(true);
    QVariantMap parameters{{QStringLiteral("club_id"), m_circle.clubId()},
                           {QStringLiteral("user_id"), currentUserServerId()}};
    parameters.insert(extra);
    QPointer<CreatedCircleHomeMemberViewController> self(this);
    (QuenvarClientForZazAzozuv::sharedClient()->*endpoint)(
        parameters, [self, answered = std::move(answered), failed = std::move(failed)](
                        const QVariant& data, const std::optional<ClientError>& error) {
            CircleRefusal::heard(error);
            if (!self || !self->m_request.finish(error))
                return;
            if (!error)
                answered(data.toMap());
            else if (failed)
                failed(error->domain());
        });
}

void CreatedCircleHomeMemberViewController::loadMembers()
{
    ask(
        &QuenvarClientForZazAzozuv::zazAzozuv_user_club_member, {},
        [this](const QVariantMap& reply) {
            m_members = reply.value(QStringLiteral("club_user_list")).toList();
            m_isMaker = reply.value(QStringLiteral("manage_flag")).toInt() == 1;
            m_tableView->reloadData();
            if (m_invitingOffered)
                m_requestFailView->hide();
        },
        [this](const QString& failure) {
            // A circle already gone keeps the panel as the home set it.
            if (m_invitingOffered)
                showFailure(failure);
        });
}

int CreatedCircleHomeMemberViewController::heightForRow(TableView*, const IndexPath&)
{
    return MainCell::rowHeight;
}

TableViewCell* CreatedCircleHomeMemberViewController::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = qobject_cast<MainCell*>(tableView->dequeueReusableCell(QStringLiteral("MainCell")));
    if (!cell)
        cell = new MainCell;
    const QVariantMap member = m_members.value(indexPath.row).toMap();
    cell->setObjectName(QStringLiteral("member_%1").arg(indexPath.row));
    const PersonNames::Head head = PersonNames::head(PersonNames::fromServerRow(member));
    cell->headerphoto()->setImageWithURL(head.picture, ImageLibrary::imageNamed(head.placeholder));
    const bool maker = member.value(QStringLiteral("manage_flag")).toInt() == 1;
    cell->nameLabel()->setText(maker ? shownName(member) + QStringLiteral("（圈主）") : shownName(member));
    cell->imageLine()->setImage(ImageLibrary::imageNamed(QStringLiteral("line.png")));
    Button* remove = nullptr;
    if (m_isMaker && !maker) {
        remove = CommonHelp::createButtonWithFrameAndTitle(QRectF(245, (MainCell::rowHeight - 30) / 2, 60, 30),
                                                           QStringLiteral("移除"), QString(),
                                                           [this, member] { askToRemove(member); }, this,
                                                           cell->contentView());
        remove->setObjectName(QStringLiteral("removeMemberButton"));
        remove->setBackgroundColor(QColor(255, 102, 102));
        remove->setTitleColor(Qt::white);
        remove->setTitleFont(AppFont::font(13));
        remove->setCornerRadius(4);
        remove->show();
    }
    cell->setTalk(remove);
    return cell;
}

void CreatedCircleHomeMemberViewController::askToRemove(const QVariantMap& member)
{
    QPointer<CreatedCircleHomeMemberViewController> self(this);
    const QString memberId = text(member, "user_id");
    (new AlertView(QString(), QStringLiteral("确定将%1移出圈子吗？").arg(shownName(member)),
                   QStringLiteral("取消"), {QStringLiteral("确定")}, [self, memberId](int index) {
                       if (self && index == 1)
                           self->removeMember(memberId);
                   }))
        ->show();
}

void CreatedCircleHomeMemberViewController::removeMember(const QString& memberId)
{
    ask(&QuenvarClientForZazAzozuv::zazAzozuvs_user_club_member_del, {{QStringLiteral("view_id"), memberId}},
        [this, memberId](const QVariantMap&) {
            // The home and the circle's details count the members the server now has.
            CircleChanges::readAgain();
            for (int i = 0; i < m_members.size(); ++i) {
                if (text(m_members.at(i).toMap(), "user_id") == memberId) {
                    m_members.removeAt(i);
                    break;
                }
            }
            m_circle.setMemberCount(qMax(0, m_circle.memberCount() - 1));
            m_tableView->reloadData();
        });
}

void CreatedCircleHomeMemberViewController::setInvitingOffered(bool offered)
{
    const bool cameBack = offered && !m_invitingOffered;
    m_invitingOffered = offered;
    if (!m_inviteButton)
        return;
    m_inviteButton->setVisible(offered);
    layoutPage();
    if (!offered) {
        showFailure(m_circleRefusal);
    } else if (cameBack) {
        m_requestFailView->hide();
        if (isVisible())
            loadMembers();
    }
}

void CreatedCircleHomeMemberViewController::invite()
{
    if (!m_invitingOffered)
        return;
    ask(&QuenvarClientForZazAzozuv::zazAzozuv_user_invite_list, {}, [this](const QVariantMap& reply) {
        NavigationController* navigation = navigationController();
        if (!navigation)
            return;
        auto* page = new CreatedCircleHomeMember_InvisterViewController;
        page->setCircle(m_circle);
        page->setGroups(reply.value(QStringLiteral("group_names")).toList());
        navigation->pushViewController(page, true);
    });
}
