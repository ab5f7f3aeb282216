#include "app/SignInScreenFactory.h"

#include "account/ChoiceViewController.h"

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
    return new ChoiceViewController;
}

void SignInScreenFactory::setFactory(std::function<ViewController*()> f)
{
    factory() = std::move(f);
}
