#pragma once

#include "platform/kit/TableView.h"
#include "platform/sdk/ChatClientDelegate.h"
#include "system/SystemListTableViewCellDelegate.h"
#include "system/SystemModel.h"
#include "ui/QuenvarBaseViewController.h"
#include "ui/SystemRedPoint.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QVariantMap>

#include <optional>

class AlertView;
class Button;
class FittingLabel;
class ChatSignIn;
class QLabel;
class QQHealthEntry;

// The fourth tab, "系统": a grouped menu of the settings pages and other screens, the push
// switch, the sign-out button, the unread badge of the service conversation on the feedback row
// and the notice badge on the message button.
class SystemViewController : public QuenvarBaseViewController,
                             public TableViewDataSource,
                             public TableViewDelegate,
                             public SystemListTableViewCellDelegate,
                             public SystemRedPoint,
                             public ChatClientDelegate
{
    Q_OBJECT
public:
    explicit SystemViewController(QWidget* parent = nullptr);
    ~SystemViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The menu as built on the last appearance: five groups.
    const QList<QList<SystemModel>>& dataSource() const { return m_dataSource; }
    TableView* tableView() const { return m_tableView; }
    Button* logoutButton() const { return m_logoutButton; }
    Button* messageButton() const { return m_messageButton; }
    QWidget* feedbackBadge() const { return m_xmpp_tabBar; }
    FittingLabel* feedbackBadgeLabel() const { return m_xmpp_item; }
    QWidget* messageBadge() const { return m_xmpp_tabBarMessage; }
    FittingLabel* messageBadgeLabel() const { return m_xmpp_itemMessage; }
    QQHealthEntry* qqHealthEntry() const { return m_qqHealthEntry; }
    static IndexPath feedbackRow() { return {1, 0}; }

    // Table.
    int numberOfSections(TableView*) override { return int(m_dataSource.size()); }
    int numberOfRows(TableView*, int section) override;
    TableViewCell* cellForRow(TableView* table, const IndexPath& indexPath) override;
    // The table starts 10 points under the bar, so the first section keeps a thin gap.
    int heightForHeader(TableView*, int section) override { return section == 0 ? 10 : 0; }
    int heightForFooter(TableView*, int) override { return 20; }
    void didSelectRow(TableView*, const IndexPath& indexPath) override;

    void receivePushFlag(int flag) override;
    void clickLogout();
    void logoutAnswered(int buttonIndex);

    // Unread counts.
    qint64 unreadMessageCountByConversation();
    void showRedPointWithSystemList(const QVariantMap& noticeList) override;
    void systemMessage();
    void didUnreadMessagesCountChanged() override;

private:
    void setNavigationbarItem();
    void setTableViewDataSource();
    void addTableView();
    void addLogoutButton();
    void openFeedback();
    void push(ViewController* screen);
    void placeFeedbackBadge(TableViewCell* cell, bool feedbackRow);
    void registerNotifications();
    void unregisterNotifications();

    QList<QList<SystemModel>> m_dataSource;
    TableView* m_tableView = nullptr;
    Button* m_logoutButton = nullptr;
    QPointer<AlertView> m_logoutAlert;
    Button* m_messageButton = nullptr;
    QPointer<QWidget> m_xmpp_tabBar;
    FittingLabel* m_xmpp_item = nullptr;
    QWidget* m_xmpp_tabBarMessage = nullptr;
    FittingLabel* m_xmpp_itemMessage = nullptr;
    std::optional<QVariantMap> m_unshownSystemList;
    qint64 m_adminUnread = 0;
    ChatSignIn* m_chatSignIn = nullptr;
    QQHealthEntry* m_qqHealthEntry = nullptr;
};
