#pragma once

#include "community/rules/Circle.h"
#include "community/rules/RemindPeopleList.h"
#include "platform/kit/DelegatePointer.h"
#include "platform/kit/KitDelegate.h"
#include "platform/kit/TableView.h"
#include "ui/QuenvarBaseViewController.h"

#include <QPointer>

class LoadAnimationView;

class RemindPeopleSeeViewControllerDelegate : public KitDelegate
{
public:
    virtual ~RemindPeopleSeeViewControllerDelegate() = default;
    // The complete new choice, possibly empty.
    virtual void showRemindPeople(const QVariantList& people) = 0;
};

// "提醒谁看": the people the author may remind of a new topic in a circle, grouped, members of
// the circle first. Members are ticked and handed back with "确定".
class RemindPeopleSeeViewController : public QuenvarBaseViewController,
                                      private TableViewDataSource,
                                      private TableViewDelegate
{
    Q_OBJECT
public:
    explicit RemindPeopleSeeViewController(QWidget* parent = nullptr);

    void setRemindPeopleSeeViewControllerDelegate(RemindPeopleSeeViewControllerDelegate* delegate)
    {
        m_delegate = delegate;
    }
    void setHasSelectedUsers(const QVariantList& people) { m_hasSelectedUsers = people; }
    void setCircle(const Circle& circle) { m_circle = circle; }

    void viewDidLoad() override;
    void sure();
    const RemindPeopleList& people() const { return m_people; }
    TableView* tableView() const { return m_tableView; }

private:
    int numberOfSections(TableView*) override;
    int numberOfRows(TableView*, int section) override;
    TableViewCell* cellForRow(TableView*, const IndexPath& indexPath) override;
    int heightForRow(TableView*, const IndexPath&) override { return 50; }
    int heightForHeader(TableView*, int) override { return 30; }
    QWidget* viewForHeader(TableView*, int section) override;
    void didSelectRow(TableView*, const IndexPath& indexPath) override;

    void getRemindPeopleList();
    void back();

    DelegatePointer<RemindPeopleSeeViewControllerDelegate> m_delegate;
    QVariantList m_hasSelectedUsers;
    Circle m_circle;
    RemindPeopleList m_people;
    TableView* m_tableView = nullptr;
    QPointer<LoadAnimationView> m_overlay;
};
