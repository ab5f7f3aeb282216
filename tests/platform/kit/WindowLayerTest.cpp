#include "RecordingController.h"

#include "platform/kit/AlertView.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/kit/Window.h"

#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// What lies on top at the centre of the view, as a finger would find it.
bool onTopAtCentre(Window& window, QWidget* view)
{
    QWidget* hit = window.childAt(view->mapTo(&window, view->rect().center()));
    return hit && (hit == view || view->isAncestorOf(hit));
}

struct ScreenChange {
    const char* name;
    std::function<void(Window&, QStringList&)> apply;
};

void PrintTo(const ScreenChange& change, std::ostream* os) { *os << change.name; }

class WindowLayerTest : public ::testing::TestWithParam<ScreenChange>
{
protected:
    void SetUp() override
    {
        window.setRootViewController(new RecordingController(QStringLiteral("first"), &log));
        window.show();
        TestUi::settle();
    }

    QStringList log;
    Window window;
};

TEST_P(WindowLayerTest, AnAlertShownBeforeTheChangeStaysOnTopAndAnswersATap)
{
    int answer = -1;
    auto* alert = new AlertView(QStringLiteral("温馨提示"), QStringLiteral("您的账号已在另外一台设备上登录，请重新登录！"),
                                QStringLiteral("确定"), {}, [&](int i) { answer = i; });
    alert->show();

    GetParam().apply(window, log);
    TestUi::settle();

    ASSERT_EQ(TestUi::shownAlert(), alert);
    EXPECT_TRUE(onTopAtCentre(window, alert->buttonAt(0)));
    TestUi::saveScreenshot(&window, QStringLiteral("kit_alert_after_%1").arg(GetParam().name));
    EXPECT_TRUE(TestUi::answerAlert(0));
    EXPECT_EQ(answer, 0);
}

TEST_P(WindowLayerTest, ABusyOverlayOnTheWindowStaysOverEveryScreen)
{
    QPointer<ProgressHUD> hud = ProgressHUD::showHUDAddedTo(&window, false);

    GetParam().apply(window, log);
    TestUi::settle();

    ASSERT_FALSE(hud.isNull());
    EXPECT_TRUE(onTopAtCentre(window, hud));
    EXPECT_TRUE(ProgressHUD::hideHUDForView(&window, false));
    TestUi::settle();
    EXPECT_TRUE(hud.isNull());
    EXPECT_EQ(qobject_cast<ProgressHUD*>(window.childAt(window.rect().center())), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    ScreenChanges, WindowLayerTest,
    ::testing::Values(
        ScreenChange{"new_root",
                     [](Window& w, QStringList& log) {
                         w.setRootViewController(new RecordingController(QStringLiteral("second"), &log));
                     }},
        ScreenChange{"presented_screen",
                     [](Window& w, QStringList& log) {
                         w.rootViewController()->presentViewController(
                             new RecordingController(QStringLiteral("modal"), &log));
                     }},
        ScreenChange{"root_brought_to_front", [](Window& w, QStringList&) { w.bringToFront(w.rootViewController()); }},
        ScreenChange{"raised_root", [](Window& w, QStringList&) { w.rootViewController()->raise(); }},
        ScreenChange{"new_child_view",
                     [](Window& w, QStringList&) {
                         auto* banner = new QWidget(&w);
                         banner->setGeometry(w.rect());
                         banner->show();
                     }}),
    [](const ::testing::TestParamInfo<ScreenChange>& info) { return std::string(info.param.name); });

TEST(WindowOverlayTest, TheNewestOverlayIsOnTopAndOverlaysLeaveTheLayerWithTheirParent)
{
    Window window;
    window.setRootViewController(new ViewController);
    window.show();
    auto* first = new AlertView(QStringLiteral("一"), QString(), QStringLiteral("确定"), {});
    first->show();
    auto* second = new AlertView(QStringLiteral("二"), QString(), QStringLiteral("取消"), {QStringLiteral("确定")});
    second->show();
    EXPECT_TRUE(window.isOverlay(first));
    EXPECT_TRUE(onTopAtCentre(window, second->buttonAt(0)));

    window.setRootViewController(new ViewController);
    EXPECT_TRUE(onTopAtCentre(window, second->buttonAt(0))) << "the overlays keep their own order";
    EXPECT_TRUE(TestUi::answerAlert(0));
    TestUi::settle();
    EXPECT_EQ(TestUi::shownAlert(), first);
    EXPECT_TRUE(onTopAtCentre(window, first->buttonAt(0)));

    QPointer<QWidget> leaving = new QWidget;
    window.addOverlay(leaving);
    leaving->setParent(nullptr);
    EXPECT_FALSE(window.isOverlay(leaving));
    delete leaving;
}

} // namespace
