#include "app/SignInScreenFactory.h"

#include "ui/PlaceholderViewController.h"

namespace {
std::function<ViewController*()>& factory()
{
    static std::function<ViewController*()> f;
    return f;
}
} // namespace

ViewController* SignInScreenFactory::make()
{
    if (factory())
        if (ViewController* screen = factory()())
            return screen;
    auto* placeholder = new PlaceholderViewController(QStringLiteral("登录"));
    placeholder->setObjectName(QStringLiteral("signInPlaceholder"));
    return placeholder;
}

void SignInScreenFactory::setFactory(std::function<ViewController*()> f)
{
    factory() = std::move(f);
}
