#include "community/circles/CreatedCircleHomeMember_InvisterViewController.h"

#include "api/QuenvarClientForZazAzozuv.h"
#include "community/CircleRefusal.h"
#include "community/admin/MainCell.h"
#include "community/circles/CircleOwner.h"
#include "community/details/NavigationTextButton.h"
#include "community/rules/CircleChanges.h"
#include "community/rules/CircleStates.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ImageLibrary.h"
#include "ui/PersonNames.h"
#include "ui/PageBackground.h"
#include "ui/PageChrome.h"
#include "ui/ThemeColor.h"

#include <QLabel>
#include <QUrl>

CreatedCircleHomeMember_InvisterViewController::CreatedCircleHomeMember_InvisterViewController(QWidget* parent)
    : QuenvarBaseViewController(parent)
{
    setObjectName(QStringLiteral("CreatedCircleHomeMember_InvisterViewController"));
}

void CreatedCircleHomeMember_InvisterViewController::setGroups(const QVariantList& groups)
{
    m_titles.clear();
    m_people.clear();
    for (const QVariant& group : groups) {
        QVariantList entries = group.toList();
        if (entries.isEmpty())
            continue;
        const QString title = entries.takeFirst().toMap().value(QStringLiteral("member_category_name")).toString();
        // A group with nobody to invite is left out.
        if (entries.isEmpty())
            continue;
        m_titles << title;
        m_people << entries;
    }
}

void CreatedCircleHomeMember_InvisterViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    PageChrome::apply(this, PageBackground::grey);
    setTitle(QStringLiteral("邀请好友"));
    navigationItem()->setRightBarButtonItem(
        NavigationTextButton::make(QStringLiteral("邀请"), QStringLiteral("sendInvitationButton"), this,
                                   [this] { sendInvitations(); }));
    m_tableView = new TableView(TableView::Style::Plain, this);
    m_tableView->setObjectName(QStringLiteral("inviteTable"));
    m_tableView->setGeometry(0, 0, width(), height());
    m_tableView->setSeparatorsHidden(true);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->show();
    m_emptyLabel = CommonHelp::createLabelWithFrame(QRectF(20, 60, 280, 40), QStringLiteral("暂时没有可以邀请的人"),
                                                    QColor(153, 153, 153), AppFont::font(14), this);
    m_emptyLabel->setObjectName(QStringLiteral("emptyLabel"));
    m_emptyLabel->setAlignment(Qt::AlignCenter);
    m_emptyLabel->setVisible(m_titles.isEmpty());
}

int CreatedCircleHomeMember_InvisterViewController::heightForRow(TableView*, const IndexPath&)
{
    return MainCell::rowHeight;
}

TableViewCell* CreatedCircleHomeMember_InvisterViewController::cellForRow(TableView* tableView,
                                                                         const IndexPath& indexPath)
{
    auto* cell = qobject_cast<MainCell*>(tableView->dequeueReusableCell(QStringLiteral("MainCell")));
    if (!cell)
        cell = new MainCell;
    const QVariantMap person = m_people.value(indexPath.section).value(indexPath.row).toMap();
    cell->setObjectName(QStringLiteral("person_%1_%2").arg(indexPath.section).arg(indexPath.row));
    // Named and pictured as in the circle's member list.
    const PersonNames::Person shown = PersonNames::fromServerRow(person);
    const PersonNames::Head head = PersonNames::head(shown);
    cell->headerphoto()->setImageWithURL(head.picture, ImageLibrary::imageNamed(head.placeholder));
    cell->nameLabel()->setText(PersonNames::shownName(shown));
    cell->imageLine()->setImage(ImageLibrary::imageNamed(QStringLiteral("line.png")));
    // The chosen show a tick at the row's end (the row's content covers a cell accessory).
    Button* tick = nullptr;
    if (m_chosen.contains(person.value(QStringLiteral("user_id")).toString())) {
        tick = CommonHelp::createButtonWithFrameAndTitle(QRectF(270, (MainCell::rowHeight - 30) / 2, 30, 30),
                                                         QStringLiteral("✓"), QString(), nullptr, this, cell->contentView());
        tick->setObjectName(QStringLiteral("chosenMark"));
        tick->setTitleColor(ThemeColor::gloablTextColor());
        tick->setTitleFont(AppFont::font(22));
        tick->setAttribute(Qt::WA_TransparentForMouseEvents);
        tick->show();
    }
    cell->setTalk(tick);
    return cell;
}

void CreatedCircleHomeMember_InvisterViewController::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    const QString id = m_people.value(indexPath.section).value(indexPath.row).toMap().value(QStringLiteral("user_id")).toString();
    if (id.isEmpty())
        return;
    if (!m_chosen.removeOne(id))
        m_chosen << id;
    tableView->reloadData();
}

QStringList CreatedCircleHomeMember_InvisterViewController::chosenIds() const
{
    return m_chosen;
}

void CreatedCircleHomeMember_InvisterViewController::sendInvitations()
{
    if (m_request.isBusy())
        return;
    if (m_chosen.isEmpty()) {
        CommonHelp::alertWithMessage(QStringLiteral("请选择要邀请的人"));
        return;
    }
    // Nobody is invited into a circle the phone has since learnt the user is out of, or is gone.
    const CircleState state = CircleStates::of(m_circle.clubId());
    if (!state.offersActions()) {
        CommonHelp::alertWithMessage(state.words);
        return;
    }
    if (!RequestGuard::reachableOrSaySo())
        return;
    m_request.begin(true);
    QVariantMap parameters{{QStringLiteral("user_id"), CircleOwner::serverId()},
                           {QStringLiteral("club_id"), m_circle.clubId()},
                           {QStringLiteral("club_name"), m_circle.clubName()},
                           {QStringLiteral("user_list"), m_chosen.join(QLatin1Char(','))}};
    QPointer<CreatedCircleHomeMember_InvisterViewController> self(this);
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_user_invite_save(
        parameters, [self](const QVariant&, const std::optional<ClientError>& error) {
            CircleRefusal::heard(error);
            if (!self || !self->m_request.finish(error) || error)
                return;
            CommonHelp::alertWithMessage(QStringLiteral("邀请已发送！"));
            if (NavigationController* navigation = self->navigationController())
                navigation->popViewController(true);
        });
}
