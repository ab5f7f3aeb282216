// A page's one request at a time with its loading square, followed through replies that come
// early, late, failed, malformed, and after the page or its panel is gone.
#include "ui/RequestGuard.h"
#include "platform/foundation/Reachability.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/kit/Window.h"
#include "ui/LoadAnimationView.h"
#include "ui/RequestFailure.h"

#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QApplication>
#include <QPointer>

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

bool squareShowsOn(const QWidget* view)
{
    for (auto* square : view->findChildren<LoadAnimationView*>(QString(), Qt::FindDirectChildrenOnly))
        if (square->isVisible() && square->isAnimating())
            return true;
    return false;
}

// A page on a shown window, and a server whose replies the test gives when it likes.
class RequestGuardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        page = new QWidget(&window);
        page->setGeometry(window.rect());
        window.show();
    }
    void TearDown() override
    {
        Reachability::shared()->setForced(std::nullopt);
        TestUi::dismissAlerts();
    }

    RequestGuard::Send sender()
    {
        return [this](QVariantMap& params, ClientCompletionBlock block) {
            sent << params;
            waiting.append(std::move(block));
        };
    }
    void reply(const QVariant& data, const std::optional<ClientError>& error = std::nullopt)
    {
        ASSERT_FALSE(waiting.isEmpty());
        waiting.takeFirst()(data, error);
        TestUi::settle();
    }

    Window window;
    QPointer<QWidget> page;
    QList<QVariantMap> sent;
    QList<ClientCompletionBlock> waiting;
};

TEST_F(RequestGuardTest, ASecondRequestWhileOneIsOutSendsNothingAndTheSquareGoesWithTheReply)
{
    Reachability::shared()->setForced(true);
    RequestGuard request(page);
    int answered = 0;
    ASSERT_TRUE(request.send(sender(), {{"n", 1}}, QRectF(), [&](const QVariantMap&) { ++answered; }));
    TestUi::settle();
    EXPECT_TRUE(request.isBusy());
    EXPECT_TRUE(squareShowsOn(page));

    // Every road in is closed while the first waits.
    EXPECT_FALSE(request.send(sender(), {{"n", 2}}, QRectF(), [&](const QVariantMap&) { ++answered; }));
    EXPECT_FALSE(request.sendUnchecked(sender(), {{"n", 3}}, QRectF(), [&](const QVariantMap&) { ++answered; }));
    EXPECT_FALSE(request.sendForAnyReply(sender(), {{"n", 4}}, [&](const QVariant&) { ++answered; }));
    EXPECT_FALSE(request.begin());
    EXPECT_FALSE(request.beginIfReachable());
    EXPECT_EQ(sent.size(), 1);
    EXPECT_EQ(page->findChildren<LoadAnimationView*>().size(), 1) << "one square, however often it is asked for";

    reply(QVariantMap{{"ok", 1}});
    EXPECT_EQ(answered, 1);
    EXPECT_FALSE(request.isBusy());
    EXPECT_FALSE(squareShowsOn(page));

    // Free again: the next request goes out and shows the same square on the page again.
    ASSERT_TRUE(request.send(sender(), {{"n", 5}}, QRectF(), [&](const QVariantMap&) { ++answered; }));
    TestUi::settle();
    EXPECT_TRUE(squareShowsOn(page));
    EXPECT_EQ(sent.size(), 2);
    EXPECT_TRUE(windowsBesides(&window).isEmpty()) << windowsBesides(&window).join(", ").toStdString();
}

TEST_F(RequestGuardTest, OfflineSaysSoAndSendsNothing)
{
    Reachability::shared()->setForced(false);
    RequestGuard request(page);
    EXPECT_FALSE(request.send(sender(), {}, QRectF(), [](const QVariantMap&) {}));
    EXPECT_EQ(TestUi::alertMessage(), RequestFailure::offlineText());
    TestUi::dismissAlerts();
    EXPECT_FALSE(request.beginIfReachable(true, QStringLiteral("网络断了")));
    EXPECT_EQ(TestUi::alertMessage(), QStringLiteral("网络断了"));
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_FALSE(request.isBusy());
    EXPECT_FALSE(squareShowsOn(page));
}

TEST_F(RequestGuardTest, AFailedReplyIsShownAndFreesThePage)
{
    const struct {
        const char* what;
        QVariant data;
        std::optional<ClientError> error;
        QString shown;
    } cases[] = {
        {"the server's own text", QVariant(), ClientError(QStringLiteral("圈子不存在"), 1), QStringLiteral("圈子不存在")},
        {"a text not fit to show", QVariant(), ClientError(QStringLiteral("Internal error"), 500),
         RequestFailure::badNetworkText()},
        {"a reply that is no map", QVariantList{1, 2}, std::nullopt, RequestFailure::badNetworkText()},
    };
    for (const auto& c : cases) {
        RequestGuard request(page);
        bool gotData = false;
        bool failed = false;
        ASSERT_TRUE(request.sendUnchecked(sender(), {}, QRectF(), [&](const QVariantMap&) { gotData = true; },
                                          [&] { failed = true; }));
        reply(c.data, c.error);
        EXPECT_EQ(TestUi::alertMessage(), c.shown) << c.what;
        EXPECT_TRUE(failed) << c.what;
        EXPECT_FALSE(gotData) << c.what;
        EXPECT_FALSE(request.isBusy()) << c.what;
        EXPECT_FALSE(squareShowsOn(page)) << c.what;
        TestUi::dismissAlerts();
    }
}

TEST_F(RequestGuardTest, AFailureCanPassSilentlyButTheSquareStillGoes)
{
    RequestGuard request(page);
    ASSERT_TRUE(request.begin());
    EXPECT_TRUE(request.fail(ClientError(QStringLiteral("圈子不存在"), 1), false));
    TestUi::settle();
    EXPECT_EQ(TestUi::alertMessage(), QString());
    EXPECT_FALSE(request.isBusy());
    EXPECT_FALSE(squareShowsOn(page));
}

TEST_F(RequestGuardTest, AReplyAfterThePageIsGoneTouchesNothing)
{
    bool gotData = false;
    {
        auto* guardedPage = new QWidget(page);
        auto* request = new RequestGuard(guardedPage);
        ASSERT_TRUE(request->sendUnchecked(sender(), {}, QRectF(), [&](const QVariantMap&) { gotData = true; }));
        // The page goes, and its guard with it, before the server answers.
        delete request;
        delete guardedPage;
    }
    reply(QVariantMap{{"ok", 1}});
    EXPECT_FALSE(gotData);
    EXPECT_TRUE(windowsBesides(&window).isEmpty()) << windowsBesides(&window).join(", ").toStdString();
}

TEST_F(RequestGuardTest, APanelClosedBeforeItsReplyFreesTheGuard)
{
    RequestGuard request(nullptr, QRectF(130, 70, 60, 60));
    auto* panel = new QWidget(page);
    panel->setGeometry(0, 100, 320, 200);
    panel->show();
    request.setPage(panel);
    bool gotData = false;
    ASSERT_TRUE(request.sendForAnyReply(sender(), {}, [&](const QVariant&) { gotData = true; }));
    TestUi::settle();
    ASSERT_TRUE(request.overlay());
    EXPECT_EQ(request.overlay()->parentWidget(), panel);
    EXPECT_EQ(request.overlay()->geometry(), QRect(130, 70, 60, 60));

    delete panel;
    reply(QVariantMap{{"ok", 1}});
    EXPECT_FALSE(gotData);
    EXPECT_FALSE(request.isBusy()) << "the next panel can send";
    EXPECT_TRUE(windowsBesides(&window).isEmpty()) << windowsBesides(&window).join(", ").toStdString();
}

TEST_F(RequestGuardTest, AnyReplyIncludingNothingCountsAsAnswered)
{
    RequestGuard request(page);
    QList<QVariant> answers;
    ASSERT_TRUE(request.sendForAnyReply(sender(), {}, [&](const QVariant& data) { answers << data; }));
    reply(QVariant());
    ASSERT_EQ(answers.size(), 1);
    EXPECT_FALSE(answers.first().isValid());
    EXPECT_FALSE(request.isBusy());
    EXPECT_FALSE(squareShowsOn(page));
}

TEST_F(RequestGuardTest, TheSquareOnAPanelIsMadeThereAndNeverMovedFromThePage)
{
    RequestGuard request(page);
    ASSERT_TRUE(request.sendUnchecked(sender(), {}, QRectF(130, 150, 60, 60), [](const QVariantMap&) {}));
    QPointer<LoadAnimationView> onPage = request.overlay();
    reply(QVariantMap{{"ok", 1}});

    auto* panel = new QWidget(page);
    panel->setGeometry(20, 200, 280, 160);
    panel->show();
    ASSERT_TRUE(request.sendUnchecked(sender(), {}, QRectF(110, 75, 60, 60), [](const QVariantMap&) {}, nullptr, panel));
    TestUi::settle();
    ASSERT_TRUE(request.overlay());
    EXPECT_EQ(request.overlay()->parentWidget(), panel);
    EXPECT_NE(request.overlay(), onPage.data()) << "the page's square is not taken over";
    EXPECT_TRUE(squareShowsOn(panel));
    EXPECT_FALSE(squareShowsOn(page));

    // The panel closes while its request waits: the page's next request shows on the page.
    delete panel;
    reply(QVariantMap{{"ok", 1}});
    ASSERT_TRUE(request.sendUnchecked(sender(), {}, QRectF(130, 150, 60, 60), [](const QVariantMap&) {}));
    TestUi::settle();
    EXPECT_TRUE(squareShowsOn(page));
    EXPECT_TRUE(windowsBesides(&window).isEmpty()) << windowsBesides(&window).join(", ").toStdString();
}

TEST(RequestGuardOverlayTest, TheSquareStaysOnThePageAndNeverBecomesAWindow)
{
    Window window;
    auto* page = new QWidget(&window);
    page->setGeometry(window.rect());
    window.show();
    RequestGuard request(page);
    QList<ClientCompletionBlock> waiting;
    const RequestGuard::Send send = [&waiting](QVariantMap&, ClientCompletionBlock block) {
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
