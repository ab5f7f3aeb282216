#pragma once

#include "ui/QuenvarBaseViewController.h"

#include <memory>

class ServiceMenuGrid;

// "服务" of a circle manager's home: the service menu, which says each time it shows that the
// services are not open yet.
class CircleTheMainServiceViewController : public QuenvarBaseViewController
{
    Q_OBJECT
public:
    explicit CircleTheMainServiceViewController(QWidget* parent = nullptr);
    ~CircleTheMainServiceViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    ServiceMenuGrid* grid() const { return m_grid.get(); }

private:
    void back();

    std::unique_ptr<ServiceMenuGrid> m_grid;
};
