#pragma once

#include "community/rules/CircleManagerMenu.h"
#include "community/rules/Circle.h"
#include "community/rules/Posts.h"
#include "platform/kit/TableView.h"
#include "ui/QuenvarBaseViewController.h"

#include <QPointer>

#include <optional>

#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"

#include "community/admin/CircleManagerSideMenu.h"
class ChatSignIn;
class ClientError;
#include "platform/kit/ImageView.h"
#include "ui/RequestGuard.h"

// The home of a circle manager's account, the root of its navigation stack: the circle's head
// on the navigation bar, the buttons 圈子, 会员 and 服务, the circle's latest topics (pulled down
// to reload), and a side menu with the members' topics, their private messages, the system
// messages and 注销.
class CircleTheMainViewController : public QuenvarBaseViewController,
                                    private TableViewDataSource,
                                    private TableViewDelegate
{
    Q_OBJECT
public:
    explicit CircleTheMainViewController(QWidget* parent = nullptr);
    ~CircleTheMainViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The home load; the pull-down's action too.
    void refreshData();
    void checkCircleDetails();
    void circleButtonClick();
    void membersButtonClick();
    void serviceButtonClick();
    void tapOnePosts(const QString& topicId);
    // The right bar button: opens the side menu, or closes it.
    void my();
    void cancelButtonClick();

    bool isBusy() const { return m_request.isBusy(); }
    const std::optional<Circle>& circle() const { return m_circle; }
    const QList<Posts>& topics() const { return m_topicsArray; }
    TableView* topicTableView() const { return m_topicTableView; }
    ImageView* headPortraitImageView() const { return m_headPortraitImageView; }
    CircleManagerSideMenu* sideMenu() const { return m_menu; }
    LoadAnimationView* loadAnimationView() const { return m_request.overlay(); }

private:
    void setNavigationItem();
    void addHeadPortrait();
    void addTopButton();
    Button* createButton(int index, const QString& imageName, const QString& title, void (CircleTheMainViewController::*action)());
    void addTopicTableView();
    void push(ViewController* screen);
    void openMenuRow(CircleManagerMenu::Row row);
    void signOutAnswered(int buttonIndex);
    // Shows the failure; false after a session kick, when the page is on its way out.
    void pushMemberManagement(const std::optional<QVariantList>& groupNames);

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

    std::optional<Circle> m_circle;
    QList<Posts> m_topicsArray;
    RequestGuard m_request{this};
    QPointer<ImageView> m_headPortraitImageView;
    QWidget* m_topBtnView = nullptr;
    TableView* m_topicTableView = nullptr;
    QPointer<CircleManagerSideMenu> m_menu;
    QPointer<AlertView> m_logoutAlert;
    ChatSignIn* m_chatSignIn = nullptr;
};
