#include "community/experts/AddHealthExpertsRankingViewController.h"

#include "platform/kit/TableView.h"

AddHealthExpertsRankingViewController::AddHealthExpertsRankingViewController(QWidget* parent) : ExpertListViewController(QStringLiteral("week"), parent)
{
    setObjectName(QStringLiteral("AddHealthExpertsRankingViewController"));
}

void AddHealthExpertsRankingViewController::viewWillAppear(bool animated)
{
    ExpertListViewController::viewWillAppear(animated);
    getFirstPageTopicList();
    tableView()->reloadData();
}
