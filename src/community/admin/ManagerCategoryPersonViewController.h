#pragma once

#include "community/rules/MemberGroups.h"
#include "platform/kit/CollapsibleSections.h"
#include "platform/kit/TableView.h"
#include "ui/QuenvarBaseViewController.h"

#include <QPointer>
#include <QRect>
#include <QStringList>

class ClientError;
#include "ui/LoadAnimationView.h"
#include "platform/kit/PopupMenu.h"

// The members of the manager's circle in collapsible groups, ending in "增加分组", which opens
// the add-group page. Each member row has a "会话" button for a chat with him; a tap on the row
// shows the member menu. The list is built once from what the container hands over.
class ManagerCategoryPersonViewController : public QuenvarBaseViewController,
                                            private TableViewDataSource,
                                            private TableViewDelegate
{
    Q_OBJECT
public:
    explicit ManagerCategoryPersonViewController(QWidget* parent = nullptr);
    ~ManagerCategoryPersonViewController() override;

    // The "group_names" of the member list; read once, as the view loads.
    void setDataSource(const QVariantList& groupNames) { m_dataSource = groupNames; }
    void viewDidLoad() override;

    // A group header's tap: toggles the group, or opens the add-group page for the last one.
    void doButton(int section);
    void talk(qint64 userId);
    void tapUserInfo();
    void openAddGroupPage();

    const MemberGroups& groups() const { return m_groups; }
    // The open groups' numbers, in the order they were opened.
    QStringList selectedArr() const;
    qint64 currentUserID() const { return m_currentUserID; }
    QRect menuRect() const { return m_menuRect; }
    TableView* tableView() const { return m_tableView; }
    PopupMenu* shownMenu() const { return m_menu; }
    bool isBusy() const { return m_requestCount != 0; }

private:
    void addTableView();
    void showMenu();
    void show2ndMenu();
    QRect inWindow(const QRect& rectInPage) const;

    int numberOfSections(TableView* tableView) override;
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForHeader(TableView* tableView, int section) override;
    QWidget* viewForHeader(TableView* tableView, int section) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

    QVariantList m_dataSource;
    MemberGroups m_groups;
    CollapsibleSections m_sections;
    qint64 m_currentUserID = 0;
    QRect m_menuRect;
    int m_requestCount = 0;
    QPointer<LoadAnimationView> m_loadAnimationView;
    QPointer<PopupMenu> m_menu;
    TableView* m_tableView = nullptr;
};
