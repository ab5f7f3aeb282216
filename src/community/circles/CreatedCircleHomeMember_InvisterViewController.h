#pragma once

#include "community/rules/Circle.h"
#include "platform/kit/TableView.h"
#include "ui/QuenvarBaseViewController.h"
#include "ui/RequestGuard.h"

#include <QSet>
#include <QVariantList>

class QLabel;

// "邀请好友": the people a member may invite into a user circle, in their groups; a tap marks
// or unmarks one, "邀请" sends the invitations ("邀请已发送！") and goes back.
class CreatedCircleHomeMember_InvisterViewController : public QuenvarBaseViewController,
                                                       private TableViewDataSource,
                                                       private TableViewDelegate
{
    Q_OBJECT
public:
    explicit CreatedCircleHomeMember_InvisterViewController(QWidget* parent = nullptr);

    void setCircle(const Circle& circle) { m_circle = circle; }
    // The reply's "group_names": per group, its title entry first, then its people.
    void setGroups(const QVariantList& groups);

    void viewDidLoad() override;

    TableView* tableView() const { return m_tableView; }
    QStringList chosenIds() const;
    QLabel* emptyLabel() const { return m_emptyLabel; }

private:
    int numberOfSections(TableView*) override { return int(m_titles.size()); }
    int numberOfRows(TableView*, int section) override { return int(m_people.value(section).size()); }
    QString titleForHeader(TableView*, int section) override { return m_titles.value(section); }
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView*, const IndexPath&) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

    void sendInvitations();

    Circle m_circle;
    QStringList m_titles;
    QList<QVariantList> m_people;
    QStringList m_chosen;
    RequestGuard m_request{this};
    TableView* m_tableView = nullptr;
    QLabel* m_emptyLabel = nullptr;
};
