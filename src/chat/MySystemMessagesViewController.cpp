#include "chat/MySystemMessagesViewController.h"

#include "api/QuenvarClientForZazAzozuv.h"
#include "chat/rules/SystemMessageIntake.h"
#include "chat/SystemMessagesCell.h"
#include "community/rules/User.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/Reachability.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/Button.h"
#include "platform/kit/Label.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/StyleTokens.h"
#include "store/DBUser.h"
#include "store/QuenvarUserDefault.h"
#include "store/ServerRecordConverters.h"
#include "ui/AppFont.h"
#include "ui/CommonHelp.h"
#include "ui/Destinations.h"
#include "ui/ImageLibrary.h"
#include "ui/PageChrome.h"
#include "ui/RequestFailure.h"
#include "ui/ZazAzozuvTool.h"

#include <QLabel>

namespace {

const QColor kBackground(250, 250, 250);
const QString kAnsweredKey = QStringLiteral("operateMsgUUId");
CollapsibleSectionHeader::Look sectionHeaderLook()
{
    CollapsibleSectionHeader::Look look;
    look.height = MySystemMessagesViewController::headerHeight;
    look.openArrow = ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_manager_buddy_header_arrow_down"));
    look.foldedArrow = ImageLibrary::imageNamed(QStringLiteral("zazAzozuv_manager_buddy_header_arrow_right"));
    look.arrowFrame = QRect(15, 15, 15, 15);
    look.titleFrame = QRect(35, 7, ScreenProfile::width - 50, 30);
    look.titleFont = AppFont::font(13);
    look.titleColour = QColor(102, 102, 102);
    return look;
}

} // namespace

MySystemMessagesViewController::MySystemMessagesViewController(QWidget* parent)
    : QuenvarBaseViewController(parent), m_sections(sectionHeaderLook(), {0, 1})
{
    setObjectName(QStringLiteral("MySystemMessagesViewController"));
    setTitle(QStringLiteral("系统消息"));
}

MySystemMessagesViewController::~MySystemMessagesViewController() = default;

QString MySystemMessagesViewController::ownerId() const
{
    return DBUser().findWithUid(QStringLiteral("1")).value(QStringLiteral("serverID")).toString();
}

void MySystemMessagesViewController::viewDidLoad()
{
    QuenvarBaseViewController::viewDidLoad();
    PageChrome::apply(this, kBackground);
    const QPalette palette = this->palette();
    m_noticeArray = QuenvarUserDefault::getNoticeList();

    m_tableView = new TableView(TableView::Style::Grouped, this);
    m_tableView->setObjectName(QStringLiteral("systemMessagesTable"));
    m_tableView->setGeometry(0, 0, 320, ScreenProfile::isFourInch() ? 504 : 416);
    m_tableView->setSeparatorsHidden(true);
    m_tableView->setPalette(palette);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setClearsSelectionAfterTap(true);
}

void MySystemMessagesViewController::viewWillAppear(bool animated)
{
    QuenvarBaseViewController::viewWillAppear(animated);
    UserDefaults& defaults = UserDefaults::standard();
    // Only an answer that was stored removes a request: a missing key must not take the first
    // entry without an id.
    if (defaults.contains(kAnsweredKey) && !defaults.stringForKey(kAnsweredKey).isEmpty())
        SystemMessageIntake::removeAnswered(m_operateArray, NumberText::intValue(defaults.objectForKey(kAnsweredKey)));
    if (m_tableView)
        m_tableView->reloadData();
    defaults.removeObjectForKey(kAnsweredKey);
    defaults.synchronize();
    // Shown again, the list asks again: what arrived meanwhile is listed and reported read.
    getFirstPageTopicList();
}

void MySystemMessagesViewController::getFirstPageTopicList()
{
    if (m_request.isBusy() || !Reachability::isReachable())
        return;
    m_request.begin();
    QVariantMap params{{QStringLiteral("user_id"), ownerId()}, {QStringLiteral("page"), QStringLiteral("1")}};
    QPointer<MySystemMessagesViewController> self(this);
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_my_notice_list(
        params, [self](const QVariant& result, const std::optional<ClientError>& error) {
            if (!self)
                return;
            if (error) {
                if (RequestFailure::handle(self, error))
                    return;
                self->m_request.end();
                return;
            }
            const SystemMessageIntake intake =
                SystemMessageIntake::take(result.toMap(), self->m_operateArray, QuenvarUserDefault::getNoticeList());
            self->m_noticeArray = intake.notices;
            self->m_operateArray = intake.pending;
            self->m_noticeCount = intake.unreadNoticeCount;
            self->m_currentPage = intake.page;
            QuenvarUserDefault::SaveNoticeList(self->m_noticeArray);
            self->m_tableView->reloadData();
            self->m_request.end();
            // No entry, nothing to report.
            if (!intake.readUuids.isEmpty())
                self->refreshMessageStatus(intake.readUuids);
        });
}

void MySystemMessagesViewController::refreshMessageStatus(const QString& uuids)
{
    if (m_request.isBusy() || !Reachability::isReachable())
        return;
    QVariantMap params{{QStringLiteral("user_id"), ownerId()}, {QStringLiteral("msg_uuid_ary"), uuids}};
    QPointer<MySystemMessagesViewController> self(this);
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_message_status_update(
        params, [self](const QVariant&, const std::optional<ClientError>& error) {
            if (self && error)
                RequestFailure::handle(self, error);
        });
}

int MySystemMessagesViewController::numberOfRows(TableView*, int section)
{
    return m_sections.rowsShown(section, int(section == 0 ? m_operateArray.size() : m_noticeArray.size()));
}

QString MySystemMessagesViewController::titleForHeader(TableView*, int section)
{
    return section == 0 ? QStringLiteral("待处理消息") : QStringLiteral("通知消息");
}

TableViewCell* MySystemMessagesViewController::cellForRow(TableView* table, const IndexPath& indexPath)
{
    auto* cell = static_cast<SystemMessagesCell*>(table->dequeueReusableCell(QStringLiteral("SystemMessagesCell")));
    if (!cell) {
        cell = new SystemMessagesCell(QStringLiteral("SystemMessagesCell"));
        cell->setSelectable(false);
    }
    const QVariantList& entries = indexPath.section == 0 ? m_operateArray : m_noticeArray;
    const QVariantMap message = entries.value(indexPath.row).toMap();
    cell->setObjectName(QStringLiteral("systemMessageRow%1_%2").arg(indexPath.section).arg(indexPath.row));
    cell->setOneMessage(message);
    if (indexPath.section == 1)
        cell->readed()->setVisible(indexPath.row < m_noticeCount);
    // The reused cell carries this row's two taps only: on the row and on the name.
    disconnect(cell, &SystemMessagesCell::nameTapped, this, nullptr);
    disconnect(cell, &TableViewCell::tapped, this, nullptr);
    QPointer<MySystemMessagesViewController> self(this);
    connect(cell, &SystemMessagesCell::nameTapped, this, [self, message] {
        if (self)
            self->clickName(message);
    });
    const IndexPath tappedRow = indexPath;
    connect(cell, &TableViewCell::tapped, this, [self, tappedRow] {
        if (self)
            self->didSelectRow(self->m_tableView, tappedRow);
    });
    return cell;
}

QWidget* MySystemMessagesViewController::viewForHeader(TableView* table, int section)
{
    QPointer<MySystemMessagesViewController> self(this);
    CollapsibleSectionHeader* header = m_sections.header(section, titleForHeader(table, section), [self, section] {
        if (self)
            self->toggleSection(section);
    });
    header->setObjectName(QStringLiteral("sectionHeader%1").arg(section));
    header->titleLabel()->setObjectName(QStringLiteral("sectionTitle"));
    header->toggle()->setObjectName(QStringLiteral("sectionToggle"));
    CommonHelp::createViewWithFrame(QRectF(0, 0, 320, 1), QColor(225, 225, 225), header);
    if (section == 0) {
        Label* badge = CommonHelp::createLabelWithFrame(QRectF(280, 12, 20, 20), QString::number(m_operateArray.size()),
                                                        Qt::white, StyleTokens::font(11), header);
        badge->setObjectName(QStringLiteral("pendingBadge"));
        badge->setAlignment(Qt::AlignCenter);
        badge->setBoxLook(BoxLook::filled(QColor(255, 102, 102), 10));
        badge->setVisible(!m_operateArray.isEmpty());
    } else {
        auto* clear = new Button(header);
        clear->setObjectName(QStringLiteral("clearNoticesButton"));
        clear->setGeometry(260, 12, 45, 20);
        clear->setTitle(QStringLiteral("清除"));
        clear->setTitleColor(QColor(102, 102, 102));
        clear->setTitleFont(StyleTokens::font(12));
        clear->setBorderWidth(1);
        clear->setBorderColor(QColor(191, 192, 191));
        clear->setCornerRadius(10);
        connect(clear, &Button::clicked, this, [self] {
            if (self)
                self->clearNotices();
        });
    }
    return header;
}

void MySystemMessagesViewController::toggleSection(int section)
{
    m_sections.toggle(section);
    m_tableView->reloadData();
}

void MySystemMessagesViewController::clearNotices()
{
    m_noticeArray.clear();
    m_tableView->reloadData();
    QuenvarUserDefault::SaveNoticeList(std::nullopt);
}

void MySystemMessagesViewController::commitDelete(TableView* table, const IndexPath& indexPath)
{
    if (indexPath.section != 1 || indexPath.row >= m_noticeArray.size())
        return;
    m_noticeArray.removeAt(indexPath.row);
    QuenvarUserDefault::SaveNoticeList(m_noticeArray);
    table->deleteRows({indexPath}, true);
}

void MySystemMessagesViewController::didSelectRow(TableView*, const IndexPath& indexPath)
{
    if (indexPath.section == 0)
        clickNameForOperation(indexPath.row);
    else
        clickTopicForNotification(indexPath.row);
}

void MySystemMessagesViewController::clickNameForOperation(int row)
{
    if (row < 0 || row >= m_operateArray.size())
        return;
    const QVariantMap message = m_operateArray.at(row).toMap();
    goToInfo(SystemMessageIntake::requestKind(message), message);
}

void MySystemMessagesViewController::goToInfo(int kind, const QVariantMap& message)
{
    if (m_request.isBusy())
        return;
    if (!Reachability::isReachable()) {
        CommonHelp::alertWithMessage(RequestFailure::offlineText());
        return;
    }
    m_request.begin();
    QVariantMap params{{QStringLiteral("user_id"), ownerId()},
                       {QStringLiteral("id"), message.value(QStringLiteral("id"))},
                       {QStringLiteral("role_type"), message.value(QStringLiteral("role_type"))}};
    QPointer<MySystemMessagesViewController> self(this);
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_message_view(
        params, [self, kind, message](const QVariant& result, const std::optional<ClientError>& error) {
            if (!self)
                return;
            if (error) {
                self->m_request.end();
                RequestFailure::handle(self, error);
                return;
            }
            const QVariantMap about = result.toMap();
            if (kind >= 4) {
                self->openTopic({{QStringLiteral("user_id"), self->ownerId()},
                                 {QStringLiteral("topic_id"), about.value(QStringLiteral("topic_id"))},
                                 {QStringLiteral("page"), QStringLiteral("1")},
                                 {QStringLiteral("notice_type"), QStringLiteral("4")},
                                 {QStringLiteral("msg_uuid"), message.value(QStringLiteral("msg_uuid"))}},
                                message.value(QStringLiteral("id")));
                return;
            }
            self->m_request.end();
            NavigationController* navigation = self->navigationController();
            if (!navigation)
                return;
            const QString messageId = message.value(QStringLiteral("id")).toString();
            if (kind == 3) {
                // The invited user is not in the circle yet, whatever the reply says.
                QVariantMap circle = about;
                circle.insert(QStringLiteral("club_status"), 1);
                navigation->pushViewController(Destinations::createdCircleDetails.make(circle, 2, messageId), true);
                return;
            }
            const QVariantMap record =
                QuenvarUserDefault::SetUserListToDic(about, about.value(QStringLiteral("group_flag")).toString());
            const int goType = kind == 2 ? 2 : (kind >= 0 ? 1 : 0);
            navigation->pushViewController(Destinations::answeringProfilePage.make(
                                               about.value(QStringLiteral("purview")).toList(), goType, record, messageId),
                                           true);
        });
}

void MySystemMessagesViewController::openTopic(const QVariantMap& parameters, const QVariant& answeredId)
{
    QVariantMap params = parameters;
    QPointer<MySystemMessagesViewController> self(this);
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_topic_detail(
        params, [self, answeredId](const QVariant& result, const std::optional<ClientError>& error) {
            if (!self)
                return;
            if (error) {
                if (RequestFailure::handle(self, error))
                    return;
            } else {
                if (answeredId.isValid()) {
                    UserDefaults::standard().setObject(answeredId, kAnsweredKey);
                    UserDefaults::standard().synchronize();
                }
                if (NavigationController* navigation = self->navigationController())
                    navigation->pushViewController(Destinations::postsDetails.make(result.toMap()), true);
            }
            self->m_request.end();
        });
}

void MySystemMessagesViewController::clickTopicForNotification(int row)
{
    if (m_request.isBusy() || row < 0 || row >= m_noticeArray.size())
        return;
    const QVariantMap notice = m_noticeArray.at(row).toMap();
    if (NumberText::intValue(notice.value(QStringLiteral("notice_type"))) != 4 || !Reachability::isReachable())
        return;
    m_request.begin();
    openTopic({{QStringLiteral("user_id"), ownerId()},
               {QStringLiteral("topic_id"), notice.value(QStringLiteral("relation_id"))},
               {QStringLiteral("page"), QStringLiteral("1")},
               {QStringLiteral("notice_type"), QStringLiteral("4")},
               {QStringLiteral("msg_uuid"), notice.value(QStringLiteral("msg_uuid"))}},
              QVariant());
}

void MySystemMessagesViewController::clickName(const QVariantMap& message)
{
    User user(message);
    user.setUserId(message.value(QStringLiteral("notice_from_id")).toString());
    user.setRoleType(NumberText::intValue(message.value(QStringLiteral("role_type"))));
    ZazAzozuvTool::checkUserInfoWithUser(user, this, QString());
}
