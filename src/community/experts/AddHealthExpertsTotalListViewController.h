#pragma once

#include "community/experts/ExpertListViewController.h"

// The expert list page's "人气总榜": the experts of the chosen category ("top"), loaded again
// each time the list comes on screen.
class AddHealthExpertsTotalListViewController : public ExpertListViewController
{
    Q_OBJECT
public:
    explicit AddHealthExpertsTotalListViewController(QWidget* parent = nullptr);
    void viewWillAppear(bool animated) override;
};
