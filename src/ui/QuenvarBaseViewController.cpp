#include "ui/QuenvarBaseViewController.h"

#include "platform/kit/NavigationController.h"
#include "platform/kit/Window.h"
#include "platform/sdk/UsageAnalytics.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

QuenvarBaseViewController::QuenvarBaseViewController(QWidget* parent) : ViewController(parent) {}

void QuenvarBaseViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    setHidesBottomBarWhenPushed(true);
    // Only stacks with a delegate (the tab stacks) let a pushed screen turn swipe-back on again.
    NavigationController* navigation = navigationController();
    if (navigation && navigation->delegate())
        navigation->interactivePopGestureRecognizer()->setEnabled(navigation->count() > 1);
}

void QuenvarBaseViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    UsageAnalytics::beginLogPageView(pageName());
    if (Window* window = Window::keyWindow())
        window->bringToFront(this);
}

void QuenvarBaseViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    UsageAnalytics::endLogPageView(pageName());
}

QString QuenvarBaseViewController::pageName() const
{
    const char* mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                      std::free);
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled.get() : mangled);
    const int scope = name.lastIndexOf(QLatin1String("::"));
    if (scope >= 0)
        name = name.mid(scope + 2);
    return name;
}
