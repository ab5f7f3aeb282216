// The end of a session, however the phone learns of it, is one answer: the window starts over on
// the sign-in screen with nothing of the account's screens left on show (dialogs, sheets, panels,
// presented screens, the keys), and one alert says what happened. A request's refusal under the
// session-ended code reaches the same answer, in the server's words, before its caller hears of it.
#include "account/ChoiceViewController.h"
#include "api/QuenvarClient.h"
#include "api/PublicParameters.h"
#include "api/ReplyEnvelope.h"
#include "api/SessionEnd.h"
#include "platform/foundation/AppSettings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/kit/SoftKeyboard.h"
#include "platform/kit/TextField.h"
#include "platform/kit/Window.h"
#include "ui/QuenvarBaseViewController.h"
#include "ui/SignInScreenRoute.h"

#include "support/QtPrinters.h"
#include "support/TestHttpServer.h"
#include "support/Ui.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

const QString kReset = QStringLiteral("您的账号密码已被重置，请重新登录！");

bool waitForTheEnd(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, 20000);
}

// A signed-in phone on a page with a field being typed in, a presented screen over it and, over
// everything, a question, an action sheet and a busy view.
class SessionEndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UserDefaults::standard().setBool(true, QStringLiteral("appLoadMore"));
        window = std::make_unique<Window>();
        page = new QuenvarBaseViewController;
        field = new TextField(page);
        field->setObjectName(QStringLiteral("typedField"));
        field->setGeometry(20, 100, 280, 40);
        window->setRootViewController(new NavigationController(page));
        window->show();
        ASSERT_TRUE(TestUi::tap(field));
        ASSERT_TRUE(waitForTheEnd([] { return SoftKeyboard::shared()->isShown(); }));
        presented = new QuenvarBaseViewController;
        page->presentViewController(presented, false);
        question = new AlertView(QStringLiteral("温馨提示"), QStringLiteral("您确定要注销吗?"), QStringLiteral("取消"),
                                 {QStringLiteral("确定")}, [this](int) { ++questionAnswers; });
        question->show();
        sheet = AlertView::actionSheet(QString(), QStringLiteral("取消"), QString(), {QStringLiteral("拍照")});
        sheet->show();
        hud = ProgressHUD::showHUDAddedTo(window.get(), false);
        TestUi::settle();
    }
    void TearDown() override
    {
        TestUi::dismissAlerts();
        window.reset();
        TestUi::settle();
    }

    // The window shows the sign-in screen alone, under the one alert that says `words`.
    void expectStartedOverSaying(const QString& words)
    {
        ASSERT_TRUE(waitForTheEnd([&] { return !page && !presented && !hud; })) << "the account's screens and panels are gone";
        auto* stack = qobject_cast<NavigationController*>(window->rootViewController());
        ASSERT_NE(stack, nullptr);
        EXPECT_NE(qobject_cast<ChoiceViewController*>(stack->topViewController()), nullptr);
        EXPECT_EQ(window->topViewController(), stack) << "nothing presented over it";
        EXPECT_FALSE(question);
        EXPECT_FALSE(sheet);
        EXPECT_EQ(questionAnswers, 0) << "a question of the ended session is never answered";
        ASSERT_EQ(AlertView::shownAlerts().size(), 1);
        EXPECT_EQ(AlertView::topAlert()->message(), words);
        EXPECT_TRUE(TestUi::isTappable(AlertView::topAlert()->buttonAt(0)));
        EXPECT_FALSE(SoftKeyboard::shared()->isShown());
        EXPECT_FALSE(UserDefaults::standard().boolForKey(QStringLiteral("appLoadMore")));
    }

    std::unique_ptr<Window> window;
    QPointer<QuenvarBaseViewController> page;
    QPointer<QuenvarBaseViewController> presented;
    QPointer<TextField> field;
    QPointer<AlertView> question;
    QPointer<AlertView> sheet;
    QPointer<ProgressHUD> hud;
    int questionAnswers = 0;
};

TEST_F(SessionEndTest, EveryRoadOutEndsTheSameWayInItsOwnWords)
{
    SignInScreenRoute::endSession(page, kReset);
    expectStartedOverSaying(kReset);
    TestUi::saveScreenshot(window.get(), QStringLiteral("session_ended_by_reset"));

    // Told again (a screen's own answer, a late reply): nothing more shows.
    QPointer<ViewController> signIn = window->rootViewController();
    SignInScreenRoute::signOutAfterSessionKicked(nullptr);
    SessionEnd::report(SessionKickedMessage);
    TestUi::settle();
    EXPECT_EQ(window->rootViewController(), signIn.data());
    ASSERT_EQ(AlertView::shownAlerts().size(), 1);
    EXPECT_EQ(AlertView::topAlert()->message(), kReset);
}

TEST_F(SessionEndTest, AScreensOwnKickSaysTheAccountWasSignedInElsewhere)
{
    SignInScreenRoute::signOutAfterSessionKicked(presented);
    expectStartedOverSaying(SessionKickedMessage);
}

TEST_F(SessionEndTest, AnyRequestRefusedAsEndedEndsTheSessionBeforeItsCallerHears)
{
    const struct {
        const char* name;
        QString serverWords;
        QString shown;
    } cases[] = {
        {"a reset", kReset, kReset},
        {"a sign-in elsewhere", SessionKickedMessage, SessionKickedMessage},
        {"words that are no message", QStringLiteral("session expired"), SessionKickedMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!page) {
            TearDown();
            SetUp();
        }
        TestHttpServer server;
        AppSettings::set(QStringLiteral("api"), server.apiBase());
        server.on("GET", QStringLiteral("/api/v5/healths/notice_list.json"), ScriptedReply::envelope(40101, QVariant(), c.serverWords));
        std::optional<ClientError> heard;
        bool startedOverFirst = false;
        QVariantMap parameters{{QStringLiteral("user_id"), QStringLiteral("7")}};
        QuenvarClient::sharedClient()->getWithUrl(QStringLiteral("v5/healths/notice_list.json"), parameters,
                                                  [&](const QVariant&, const std::optional<ClientError>& error) {
                                                      heard = error;
                                                      startedOverFirst = AlertView::shownAlerts().size() == 1;
                                                  });
        ASSERT_TRUE(waitForTheEnd([&] { return heard.has_value(); }));
        EXPECT_TRUE(startedOverFirst);
        EXPECT_EQ(heard->domain(), SessionKickedMessage) << "every screen takes it for the end it is";
        EXPECT_EQ(heard->code(), 40101);
        expectStartedOverSaying(c.shown);
        AppSettings::set(QStringLiteral("api"), QString());
    }
}

// A reply to a request of the session before, come after the user signed in again on this phone
// (the key it went with is no longer the phone's), ends nothing of the new session.
TEST_F(SessionEndTest, ALateRefusalOfAReplacedSessionEndsNothing)
{
    QString storedKey = QStringLiteral("old-key");
    PublicParameters::setSessionKeySource([&] { return storedKey; });
    // Undone however the test ends, before the key it reads goes.
    struct Restore
    {
        ~Restore()
        {
            PublicParameters::setSessionKeySource(nullptr);
            AppSettings::set(QStringLiteral("api"), QString());
        }
    } restore;
    TestHttpServer server;
    AppSettings::set(QStringLiteral("api"), server.apiBase());
    server.on("GET", QStringLiteral("/api/v5/healths/notice_list.json"), ScriptedReply::envelope(40101, QVariant(), kReset));
    server.hold("GET", QStringLiteral("/api/v5/healths/notice_list.json"));
    std::optional<ClientError> heard;
    QVariantMap parameters{{QStringLiteral("user_id"), QStringLiteral("7")}};
    QuenvarClient::sharedClient()->getWithUrl(QStringLiteral("v5/healths/notice_list.json"), parameters,
                                              [&](const QVariant&, const std::optional<ClientError>& error) { heard = error; });
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_EQ(server.lastRequest().field("terminal_user_session_key"), "old-key");
    storedKey = QStringLiteral("new-key");
    server.release();
    ASSERT_TRUE(waitForTheEnd([&] { return heard.has_value(); }));
    TestUi::settle();
    EXPECT_EQ(heard->domain(), SessionKickedMessage);
    EXPECT_TRUE(page) << "the new session's screens stay";
    EXPECT_TRUE(UserDefaults::standard().boolForKey(QStringLiteral("appLoadMore")));
    EXPECT_EQ(AlertView::shownAlerts().size(), 2) << "only the page's own question and sheet";
}

} // namespace
