#pragma once

#include "community/experts/ExpertListViewController.h"

// The expert list page's "综合排名": the experts of the chosen category ("week"), loaded again
// each time the list comes on screen.
class AddHealthExpertsRankingViewController : public ExpertListViewController
{
    Q_OBJECT
public:
    explicit AddHealthExpertsRankingViewController(QWidget* parent = nullptr);
    void viewWillAppear(bool animated) override;
};
