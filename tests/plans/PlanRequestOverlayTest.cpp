// The loading square of a plan page's requests, followed over a request whose reply sends the next.
#include "plans/PlanServerRequest.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/kit/Window.h"
#include "ui/LoadAnimationView.h"

#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

QStringList windowsBesides(const QWidget* window)
{
    QStringList stray;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top != window)
            stray << TestUi::describeWidget(top);
    return stray;
}

TEST(PlanRequestOverlayTest, TheSquareStaysOnThePageAndNeverBecomesAWindow)
{
    Window window;
    auto* page = new QWidget(&window);
    page->setGeometry(window.rect());
    window.show();
    PlanServerRequest request(page);
    QList<ClientCompletionBlock> waiting;
    const PlanServerRequest::Send send = [&waiting](QVariantMap&, ClientCompletionBlock block) {
        waiting.append(std::move(block));
    };

    bool secondSent = false;
    ASSERT_TRUE(request.sendUnchecked(send, {}, QRectF(130, 150, 60, 60), [&](const QVariantMap&) {
        // The first reply asks for the next page at another place on the screen.
        secondSent = request.sendUnchecked(send, {}, QRectF(130, 250, 60, 60), [](const QVariantMap&) {});
    }));
    LoadAnimationView* square = request.overlay();
    ASSERT_TRUE(square);
    TestUi::settle();
    EXPECT_TRUE(square->isVisible());
    EXPECT_EQ(square->parentWidget(), page);

    waiting.takeFirst()(QVariantMap{{"flag", 1}}, std::nullopt);
    ASSERT_TRUE(secondSent);
    TestUi::settle();
    EXPECT_TRUE(windowsBesides(&window).isEmpty()) << windowsBesides(&window).join(", ").toStdString();
    EXPECT_EQ(square->parentWidget(), page);
    EXPECT_TRUE(square->isVisible());
    EXPECT_EQ(square->geometry(), QRect(130, 250, 60, 60));
    EXPECT_NE(ProgressHUD::HUDForView(square), nullptr);

    waiting.takeFirst()(QVariantMap{{"flag", 1}}, std::nullopt);
    TestUi::settle();
    EXPECT_FALSE(square->isVisible()) << "the last reply takes the square away";
    EXPECT_TRUE(windowsBesides(&window).isEmpty()) << windowsBesides(&window).join(", ").toStdString();
}

} // namespace
