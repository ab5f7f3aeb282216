#include "CircleRoadSteps.h"

#include "community/admin/CreateMyCircleViewController.h"
#include "community/circles/CreateMyCircleSettingController.h"
#include "community/circles/CreatedCircleHomeViewController.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/Button.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/TextField.h"
#include "platform/kit/TextView.h"

#include "support/Ui.h"

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

bool waitUntil(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, 10000);
}

} // namespace

void CircleRoadSteps::nameTheNewCircle(CreateMyCircleViewController* create, const QString& name, const QString& slogan)
{
    TestUi::type(create->nameField(), name);
    ASSERT_TRUE(TestUi::tap(create->explainTextView()));
    TestUi::type(create->explainTextView(), slogan);
    create->backScrollView()->setContentOffset(QPointF(0, create->backScrollView()->maximumContentOffset().y()));
    TestUi::settle();
}

CreateMyCircleSettingController* CircleRoadSteps::openFromTheHome(CreatedCircleHomeViewController* home)
{
    QWidget* gear = nullptr;
    if (!waitUntil([&] {
            BarButtonItem* item = home->navigationItem()->rightBarButtonItem();
            return (gear = item ? item->customView() : nullptr) && TestUi::isTappable(gear);
        })) {
        ADD_FAILURE() << "no settings offered on the circle's home";
        return nullptr;
    }
    NavigationController* stack = home->navigationController();
    if (!TestUi::tap(gear)) {
        ADD_FAILURE() << "the gear took no tap";
        return nullptr;
    }
    CreateMyCircleSettingController* settings = nullptr;
    if (!waitUntil([&] { return (settings = qobject_cast<CreateMyCircleSettingController*>(stack->topViewController())); })) {
        ADD_FAILURE() << "the gear opened no settings";
        return nullptr;
    }
    // The page reads the circle first, under its overlay.
    if (!waitUntil([&] { return !settings->isBusy() && TestUi::isTappable(settings->actionButton()); })) {
        ADD_FAILURE() << "the settings offer no action: " << TestUi::alertMessage().toStdString();
        return nullptr;
    }
    return settings;
}

bool CircleRoadSteps::actAndLeaveBeforeTheAnswer(CreateMyCircleSettingController* settings)
{
    if (!TestUi::tap(settings->actionButton()) || !TestUi::answerAlert(1)) {
        ADD_FAILURE() << "the action was not confirmed";
        return false;
    }
    QPointer<CreateMyCircleSettingController> left(settings);
    if (!TestUi::tap(settings->navigationItem()->leftBarButtonItem()->customView())
        || !waitUntil([&] { return left.isNull(); })) {
        ADD_FAILURE() << "the settings page stays after back";
        return false;
    }
    return true;
}
