#pragma once

#include "community/circles/AddCirclePopularViewCellDelegate.h"
#include "community/rules/Circle.h"
#include "platform/kit/DelegatePointer.h"
#include "platform/kit/TableViewCell.h"

#include <QPointer>

class Button;
class ImageView;
class LinkLabel;
class QLabel;
class TableView;

// One circle of the circle lists: its head with the category badge, name, member count and
// slogan, the standing button ("加入", "已请求" or "退出") and "详情". The row refuses what the
// circle does not allow, asks before a quit, and hands the rest to its list.
class AddCirclePopularViewCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 120;

    explicit AddCirclePopularViewCell(const QString& reuseIdentifier, QWidget* parent = nullptr);

    const Circle& circle() const { return m_circle; }
    void setCircle(const Circle& circle);

    TableView* tableView() const { return m_tableView; }
    void setTableView(TableView* tableView) { m_tableView = tableView; }
    void setAddCirclePopularViewCellDelegate(AddCirclePopularViewCellDelegate* delegate) { m_delegate = delegate; }

    Button* joinButton() const { return m_joinButton; }
    Button* detailsButton() const { return m_detailsButton; }
    ImageView* headPortraitView() const { return m_headPortraitView; }
    QLabel* memberCountLabel() const { return m_memberCountLabel; }
    QLabel* circleNameLabel() const { return m_circleNameLabel; }

private:
    void joinCircle();
    void checkCircleDetails();
    void exitConfirmed(int confirmation, int buttonIndex);
    IndexPath rowIndexPath() const;

    Circle m_circle;
    QPointer<TableView> m_tableView;
    DelegatePointer<AddCirclePopularViewCellDelegate> m_delegate;
    IndexPath m_selectIndexPath;
    int m_exitConfirmation = 0;
    ImageView* m_headPortraitView;
    ImageView* m_headPortraitSign;
    QLabel* m_circleNameLabel;
    QLabel* m_memberCountLabel;
    Button* m_joinButton;
    Button* m_detailsButton;
    LinkLabel* m_circleExplainLabel;
};
