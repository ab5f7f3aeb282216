#include "ui/QuenvarBaseUINavigationController.h"

QuenvarBaseUINavigationController::QuenvarBaseUINavigationController(ViewController* root, QWidget* parent)
    : NavigationController(root, parent)
{
}

QuenvarBaseUINavigationController::~QuenvarBaseUINavigationController()
{
    interactivePopGestureRecognizer()->setDelegate(nullptr);
    setDelegate(nullptr);
}

void QuenvarBaseUINavigationController::viewDidLoad()
{
    NavigationController::viewDidLoad();
    interactivePopGestureRecognizer()->setDelegate(this);
}

void QuenvarBaseUINavigationController::pushViewController(ViewController* controller, bool animated)
{
    interactivePopGestureRecognizer()->setEnabled(false);
    NavigationController::pushViewController(controller, animated);
}
