#include "community/admin/ManagerCategoryPersonViewController.h"

#include "api/QuenvarClientForZazAzozuv.h"
#include "community/admin/MainCell.h"
#include "community/admin/ManagerGategoryAddGroupViewController.h"
#include "platform/kit/Button.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/PopupMenu.h"
#include "platform/kit/ScreenProfile.h"
#include "store/DBUser.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/ChatOpener.h"
#include "ui/ImageLibrary.h"
#include "ui/PersonNames.h"
#include "ui/LoadAnimationView.h"
#include "ui/RequestFailure.h"

#include <QUrl>

namespace {

constexpr int kHeaderHeight = 40;
constexpr int kToggleTagBase = 100;
const QColor kHeadingBlue(47, 112, 225);

PopupMenu::Item menuItem(const QString& title, const QString& icon)
{
    return {title, ImageLibrary::imageNamed(icon)};
}

CollapsibleSectionHeader::Look groupHeaderLook()
{
    CollapsibleSectionHeader::Look look;
    look.height = kHeaderHeight;
    look.openArrow = ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_manager_buddy_header_arrow_down"));
    look.foldedArrow = ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_manager_buddy_header_arrow_right"));
    look.arrowFrame = QRect(10, 12, 15, 15);
    look.titleFrame = QRect(29, 5, 190, 30);
    look.titleFont = AppFont::font(13);
    return look;
}

} // namespace

namespace {

// A member as his row of the list holds him.
PersonNames::Person memberPersonOf(const QVariantMap& row)
{
    PersonNames::Person person;
    if (!row.value(QStringLiteral("userid")).toString().isEmpty())
        person.userId = row.value(QStringLiteral("userid"));
    person.chatAccount = row.value(QStringLiteral("username_im")).toString();
    person.nickname = row.value(QStringLiteral("name")).toString();
    person.avatar = row.value(QStringLiteral("userhead")).toString();
    return person;
}

} // namespace

ManagerCategoryPersonViewController::ManagerCategoryPersonViewController(QWidget* parent)
    : QuenvarBaseViewController(parent), m_sections(groupHeaderLook())
{
    setObjectName(QStringLiteral("ManagerCategoryPersonViewController"));
}

ManagerCategoryPersonViewController::~ManagerCategoryPersonViewController()
{
    if (m_menu)
        m_menu->close();
}

void ManagerCategoryPersonViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    m_groups = MemberGroups(m_dataSource);
    addTableView();
}

void ManagerCategoryPersonViewController::addTableView()
{
    m_tableView = new TableView(TableView::Style::Plain, this);
    m_tableView->setObjectName(QStringLiteral("memberTable"));
    m_tableView->setGeometry(0, 0, ScreenProfile::width, ScreenProfile::isFourInch() ? 424 : 336);
    m_tableView->setSeparatorsHidden(true);
    m_tableView->setShowsVerticalScrollIndicator(false);
    m_tableView->setBackgroundColor(Qt::white);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->show();
}

// ---- Table ----

int ManagerCategoryPersonViewController::numberOfSections(TableView*)
{
    return int(m_groups.titleDataArray().size());
}

int ManagerCategoryPersonViewController::numberOfRows(TableView*, int section)
{
    if (section >= m_groups.groupCount())
        return 0;
    return m_sections.rowsShown(section, int(m_groups.rowsOfGroup(section).size()));
}

int ManagerCategoryPersonViewController::heightForRow(TableView*, const IndexPath&)
{
    return MainCell::rowHeight;
}

int ManagerCategoryPersonViewController::heightForHeader(TableView*, int)
{
    return kHeaderHeight;
}

QWidget* ManagerCategoryPersonViewController::viewForHeader(TableView*, int section)
{
    CollapsibleSectionHeader* header = m_sections.header(section, m_groups.titleDataArray().value(section),
                                                         [this, section] { doButton(section); });
    header->setObjectName(QStringLiteral("groupHeader_%1").arg(section));
    header->titleLabel()->setObjectName(QStringLiteral("groupName_%1").arg(section));
    header->toggle()->setObjectName(QStringLiteral("groupToggle_%1").arg(section));
    header->toggle()->setTag(kToggleTagBase + section);
    if (section == m_groups.groupCount()) {
        // "增加分组": the add picture in the arrow's place.
        header->arrow()->setObjectName(QStringLiteral("addGroupImage"));
        header->arrow()->setImage(ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_common_addImages")));
        header->arrow()->setGeometry(10, 5, 30, 30);
        header->titleLabel()->setGeometry(40, 5, 170, 30);
        return header;
    }
    // The status light; what it should switch is not known yet.
    Button* light = CommonHelp::createButtonWithFrameAndImageName(
        QRectF(240, 0, 80, 40), QStringLiteral("dietAndSport_common_greenLight"), [] {}, this, header);
    light->setObjectName(QStringLiteral("groupLight_%1").arg(section));
    CommonHelp::createImageViewWithFrame(QRectF(0, 39, 320, 1), QStringLiteral("line"), header);
    return header;
}

TableViewCell* ManagerCategoryPersonViewController::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = qobject_cast<MainCell*>(tableView->dequeueReusableCell(QStringLiteral("MainCell")));
    if (!cell)
        cell = new MainCell;
    const QVariantMap row = m_groups.rowsOfGroup(indexPath.section).value(indexPath.row).toMap();
    cell->setObjectName(QStringLiteral("member_%1_%2").arg(indexPath.section).arg(indexPath.row));
    cell->headerphoto()->setImageWithURL(QUrl(row.value(QStringLiteral("userhead")).toString()),
                                         ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_common_headPortrait_default_65")),
                                         ImageDownloader::RetryFailed | ImageDownloader::RefreshCached);
    cell->nameLabel()->setText(PersonNames::shownName(memberPersonOf(row)));
    cell->imageLine()->setImage(ImageLibrary::imageNamed(QStringLiteral("line")));
    const qint64 userId = row.value(QStringLiteral("userid")).toString().toLongLong();
    Button* talkButton = CommonHelp::createButtonWithFrameAndTitle(
        QRectF(240, 17.5, 50, 25), QStringLiteral("会话"), QStringLiteral("register_getIdentifyCode"),
        [this, userId] { talk(userId); }, this, cell->contentView());
    talkButton->setObjectName(QStringLiteral("talkButton"));
    talkButton->setTitleFont(AppFont::font(13));
    talkButton->setTitleColor(Qt::white);
    talkButton->setTag(int(userId));
    cell->setTalk(talkButton);
    return cell;
}

QStringList ManagerCategoryPersonViewController::selectedArr() const
{
    QStringList keys;
    for (int section : m_sections.openSections())
        keys << QString::number(section);
    return keys;
}

void ManagerCategoryPersonViewController::doButton(int section)
{
    if (section == m_groups.groupCount()) {
        openAddGroupPage();
        return;
    }
    m_sections.toggle(section);
    m_tableView->reloadData();
}

void ManagerCategoryPersonViewController::openAddGroupPage()
{
    auto* page = new ManagerGategoryAddGroupViewController;
    page->setDataSourceGroup(m_groups.titleDataArray());
    page->setDataSourceMember(m_groups.dic());
    page->setName(MemberGroups::addGroupTitle());
    // The new group shows at once, collapsed, before "增加分组".
    QPointer<ManagerCategoryPersonViewController> self(this);
    page->setGroupAdded([self](const QString& name, const QVariantList& members) {
        if (!self)
            return;
        QVariantList group{QVariantMap{{QStringLiteral("member_category_name"), name}}};
        group += members;
        self->m_dataSource.append(QVariant(group));
        self->m_groups = MemberGroups(self->m_dataSource);
        if (self->m_tableView)
            self->m_tableView->reloadData();
    });
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(page, true);
    else
        page->deleteLater();
}

void ManagerCategoryPersonViewController::talk(qint64 userId)
{
    const std::optional<QVariantMap> row = m_groups.rowWithUserId(userId);
    if (!row)
        return;
    // The member is reached at his chat account; his name is the title, and the chat pictures
    // him as this list does.
    const PersonNames::Person member = memberPersonOf(*row);
    PersonNames::remember(member);
    ChatOpener::openWithPartner(navigationController(), member.chatAccount, PersonNames::shownName(member));
}

// ---- Member menu ----

void ManagerCategoryPersonViewController::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRow(indexPath, true);
    const QVariantMap row = m_groups.rowsOfGroup(indexPath.section).value(indexPath.row).toMap();
    m_currentUserID = row.value(QStringLiteral("userid")).toString().toLongLong();
    const QRect rowFrame = tableView->rectForRow(indexPath).translated(-tableView->contentOffset().toPoint());
    const QPoint rowTopInPage = tableView->mapTo(this, rowFrame.topLeft());
    m_menuRect = QRect(40, rowTopInPage.y() + 10, 10, 10);
    showMenu();
}

QRect ManagerCategoryPersonViewController::inWindow(const QRect& rectInPage) const
{
    return QRect(mapTo(window(), rectInPage.topLeft()), rectInPage.size());
}

void ManagerCategoryPersonViewController::showMenu()
{
    QList<PopupMenu::Item> items{{QStringLiteral("我想要.."), QImage(), kHeadingBlue},
                                 menuItem(QStringLiteral("查看个人资料"), QStringLiteral("action_icon")),
                                 menuItem(QStringLiteral("查看测量数据"), QStringLiteral("check_icon")),
                                 menuItem(QStringLiteral("查看参与的话题"), QStringLiteral("reload")),
                                 menuItem(QStringLiteral("查看历史提问"), QStringLiteral("search_icon")),
                                 menuItem(QStringLiteral("重新分组"), QStringLiteral("home_icon"))};
    QPointer<ManagerCategoryPersonViewController> self(this);
    m_menu = new PopupMenu(items, [self](int index) {
        if (!self)
            return;
        // The measurement, topic and question items have nothing to open yet.
        if (index == 1)
            self->tapUserInfo();
        else if (index == 5)
            self->show2ndMenu();
    }, PopupMenu::Style::Dark);
    m_menu->showFromRect(inWindow(m_menuRect));
}

void ManagerCategoryPersonViewController::show2ndMenu()
{
    QList<PopupMenu::Item> items;
    for (const QString& title : m_groups.titleDataArray())
        items << menuItem(title, QStringLiteral("action_icon"));
    const int last = int(items.size()) - 1;
    QPointer<ManagerCategoryPersonViewController> self(this);
    m_menu = new PopupMenu(items, [self, last](int index) {
        // No request moves a member into an existing group yet.
        if (self && index == last)
            self->openAddGroupPage();
    }, PopupMenu::Style::Dark);
    m_menu->showFromRect(inWindow(QRect(m_menuRect.width() + 50, m_menuRect.bottom() + 1 + 10, 1, 1)));
}

void ManagerCategoryPersonViewController::tapUserInfo()
{
    if (m_requestCount >= 1)
        return;
    QVariantMap parameters{{QStringLiteral("my_id"), DBUser().findWithUid(QStringLiteral("1")).value(QStringLiteral("serverID"))},
                           {QStringLiteral("user_id"), QString::number(m_currentUserID)}};
    if (!QuenvarClientForZazAzozuv::isReachable()) {
        CommonHelp::alertWithMessage(RequestFailure::offlineText());
        return;
    }
    m_requestCount = 1;
    m_loadAnimationView = LoadAnimationView::startOnPage(this, m_loadAnimationView);
    QPointer<ManagerCategoryPersonViewController> self(this);
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_user_detail(
        parameters, [self](const QVariant& data, const std::optional<ClientError>& error) {
            if (!self)
                return;
            // What the page should show of the profile is not known yet.
            if ((error || data.isNull()) && RequestFailure::handle(self, error))
                return;
            self->m_requestCount = 0;
            if (self->m_loadAnimationView)
                self->m_loadAnimationView->stopAnimating();
        });
}
