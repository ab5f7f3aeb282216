#include "community/experts/AddHealthExpertsTotalListViewController.h"

#include "platform/kit/TableView.h"

AddHealthExpertsTotalListViewController::AddHealthExpertsTotalListViewController(QWidget* parent) : ExpertListViewController(QStringLiteral("top"), parent)
{
    setObjectName(QStringLiteral("AddHealthExpertsTotalListViewController"));
}

void AddHealthExpertsTotalListViewController::viewWillAppear(bool animated)
{
    ExpertListViewController::viewWillAppear(animated);
    getFirstPageTopicList();
    tableView()->reloadData();
}
