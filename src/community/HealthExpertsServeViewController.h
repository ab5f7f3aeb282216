#pragma once

#include "ui/QuenvarBaseViewController.h"

#include <memory>

class ServiceMenuGrid;

// The "服务" child of a health expert's page: the service menu, no bar items of its own.
class HealthExpertsServeViewController : public QuenvarBaseViewController
{
    Q_OBJECT
public:
    explicit HealthExpertsServeViewController(QWidget* parent = nullptr);
    ~HealthExpertsServeViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    ServiceMenuGrid* grid() const { return m_grid.get(); }

private:
    std::unique_ptr<ServiceMenuGrid> m_grid;
};
