#pragma once

#include "platform/kit/NavigationController.h"

// The app's navigation stack: swipe-back is off while a screen is being pushed; the pushed
// screen decides whether to turn it on again (see QuenvarBaseViewController).
class QuenvarBaseUINavigationController : public NavigationController
{
    Q_OBJECT
public:
    explicit QuenvarBaseUINavigationController(ViewController* root = nullptr, QWidget* parent = nullptr);
    ~QuenvarBaseUINavigationController() override;

    void viewDidLoad() override;
    void pushViewController(ViewController* controller, bool animated = true) override;
};
