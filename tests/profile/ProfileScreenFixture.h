#pragma once

#include "platform/kit/ScreenProfile.h"
#include "platform/kit/Window.h"
#include "ui/QuenvarBaseUINavigationController.h"
#include "ui/QuenvarBaseViewController.h"

#include "support/Ui.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

// A phone window with a navigation stack whose root stands for the screen a form is opened from.
class ProfileScreenFixture : public ::testing::Test
{
protected:
    void TearDown() override
    {
        window.reset();
        TestUi::settle();
        ScreenProfile::setHeight(568);
    }

    void openWindow(int screenHeight = 568)
    {
        ScreenProfile::setHeight(screenHeight);
        window = std::make_unique<Window>();
        below = new QuenvarBaseViewController;
        below->setObjectName(QStringLiteral("openerScreen"));
        navigation = new QuenvarBaseUINavigationController(below);
        window->setRootViewController(navigation);
        window->show();
        TestUi::settle();
    }

    void push(ViewController* screen)
    {
        navigation->pushViewController(screen, false);
        TestUi::settle();
    }

    std::unique_ptr<Window> window;
    QPointer<QuenvarBaseUINavigationController> navigation;
    QPointer<QuenvarBaseViewController> below;
};
