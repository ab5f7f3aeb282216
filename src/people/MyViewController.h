#pragma once

#include "api/ClientError.h"
#include "community/rules/Circle.h"
#include "people/UnreadCounts.h"
#include "people/rules/Friend.h"
#include "platform/kit/BackdropView.h"
#include "platform/kit/PopupMenu.h"
#include "platform/kit/TableView.h"
#include "platform/kit/TextField.h"
#include "platform/sdk/ChatClientDelegate.h"
#include "ui/QuenvarBaseViewController.h"
#include "ui/RequestGuard.h"

#include <QList>
#include <QRgb>
#include <QPointer>
#include <QVariantList>

#include <optional>

class AlertView;
class Button;
class ChatClient;
class ChatSignIn;
class ImageView;
class LoadAnimationView;
class MyViewControllerDelegate;
class QLabel;
class QuenvarClientForZazAzozuv;

// The fifth tab, "我的": the household on this phone (owner first, visitor last), the friends
// and the circles of the account under three tabs with their counts. Each appearance releases
// the scale link, brings the relation list from the server into the local tables and signs in
// to the chat service, whose unread counts the rows show. From here the user switches the person
// measured, opens people and circles, deletes family members and friends and adds people.
class MyViewController : public QuenvarBaseViewController,
                         public TableViewDataSource,
                         public TableViewDelegate,
                         public ChatClientDelegate
{
    Q_OBJECT
public:
    // The chat client is the shared one unless a test gives its own.
    explicit MyViewController(QWidget* parent = nullptr, ChatClient* chatClient = nullptr);
    ~MyViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    MyViewControllerDelegate* myViewControllerDelegate() const { return m_myViewControllerDelegate; }
    void setMyViewControllerDelegate(MyViewControllerDelegate* delegate) { m_myViewControllerDelegate = delegate; }

    // Tabs: position 0 family, 1 friends, 2 circles.
    void changeViewWithIndex(int position);
    void clickTheSwitchButtonFunction(int position);
    void addFamilyAndFriends();
    void clickAddFamilyAndFriends(int item);

    // The household and the relation list.
    void AllUserDicToArray();
    void getBUserProfilelist();
    void tapUser(const QVariantMap& record);
    void tapVisitor();
    void addTheNativeFamily();

    // Adding a remote family member (1) or a friend (2).
    void quickAddFriendAndRemoteFamilyWithIndex(int kind);
    void cancleAdd();
    void confirmAdd();
    void setPurview();

    // Chat.
    void doLoadXMPP();
    void registerNotifications();
    void unregisterNotifications();
    void didUnreadMessagesCountChanged() override;

    // Table.
    int numberOfRows(TableView*, int section) override;
    TableViewCell* cellForRow(TableView*, const IndexPath& indexPath) override;
    int heightForRow(TableView*, const IndexPath&) override { return 50; }
    void didSelectRow(TableView*, const IndexPath& indexPath) override;
    bool canEditRow(TableView*, const IndexPath& indexPath) override;
    void commitDelete(TableView*, const IndexPath& indexPath) override;
    QString titleForDeleteConfirmationButton(TableView*, const IndexPath&) override;

    int theOptionValue() const { return m_theOptionValue; }
    int deleteIndex() const { return m_deleteIndex; }
    int addType() const { return m_addType; }
    const QVariantList& family() const { return m_family; }
    const UnreadCounts& unreadMessages() const { return m_unReadMessageArr; }
    TableView* tableView() const { return m_tableView; }
    QLabel* famllyLabel() const { return m_famllyLabel; }
    QLabel* friendLabel() const { return m_friendLabel; }
    QLabel* circleLabel() const { return m_circleLabel; }
    // The open "添加" menu's card, else null.
    QWidget* addMenu() const;
    PopupMenu* addPopupMenu() const { return m_addMenu; }
    BackdropView* addPanel() const { return m_addBackdrop; }
    TextField* addTextField() const { return m_addTextField; }
    bool isDownloading() const { return m_isDownloading; }

private:
    void setNavigationbarItem();
    void addTheFourFunctionButton();
    void addTableView();
    void markTab(int position);
    void hideAddMenu();
    int rowCount() const;
    void askToDelete(int row);
    void deleteConfirmed(int buttonIndex);
    void deleteReplied(int kind, const QString& serverId, const std::optional<ClientError>& error);
    void relationListReplied(const QVariant& data, const std::optional<ClientError>& error);
    void showFetchAlert(const char* messageKey);
    bool sendFromPanel(void (QuenvarClientForZazAzozuv::*endpoint)(QVariantMap&, ClientCompletionBlock),
                       const QVariantMap& parameters, std::function<void(const QVariant& data)> onSuccess);

    MyViewControllerDelegate* m_myViewControllerDelegate = nullptr;
    ChatClient* m_chatClient;
    ChatSignIn* m_chatSignIn;

    int m_theOptionValue = 0;
    QVariantList m_family;
    QList<Friend> m_friends;
    QList<Circle> m_circles;
    UnreadCounts m_unReadMessageArr;
    int m_deleteIndex = -1;
    QPointer<AlertView> m_deleteAlert;
    int m_addType = 0;
    bool m_isDownloading = false;
    int m_bCount = 0;

    QPointer<PopupMenu> m_addMenu;
    QPointer<Button> m_addButton;
    ImageView* m_tabImages[3] = {};
    QLabel* m_tabLabels[3] = {};
    // The tab marked last, in the theme's colour then.
    int m_markedTab = -1;
    QRgb m_markedColour = 0;
    QLabel* m_famllyLabel = nullptr;
    QLabel* m_friendLabel = nullptr;
    QLabel* m_circleLabel = nullptr;
    TableView* m_tableView = nullptr;
    QPointer<LoadAnimationView> m_loadAni;
    // The add panel's requests, with their loading view on the panel.
    RequestGuard m_panelRequest{nullptr, QRectF(130, 70, 60, 60)};
    // Taking a person off a list: no loading view, its own failure alert.
    RequestGuard m_deleteRequest{this};
    QPointer<BackdropView> m_addBackdrop;
    QPointer<TextField> m_addTextField;
};
