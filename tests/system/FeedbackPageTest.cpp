#include "system/FeedBackViewController.h"

#include "account/ChoiceViewController.h"
#include "app/AppDelegate.h"
#include "platform/foundation/AppSettings.h"
#include "platform/kit/AlertView.h"
#include "platform/kit/Button.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/ScrollView.h"
#include "platform/kit/TextView.h"
#include "platform/kit/Window.h"
#include "platform/sdk/ChatClient.h"
#include "platform/sdk/LocalNotificationCenter.h"
#include "store/DBUser.h"
#include "store/QuenvarDB.h"
#include "ui/ApplicationState.h"
#include "ui/ChatMessageNotification.h"
#include "ui/Localizable.h"
#include "ui/QuenvarBaseUINavigationController.h"

#include "support/Finger.h"
#include "support/QtPrinters.h"
#include "support/TestHttpServer.h"
#include "support/Ui.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kFeedbacks = QStringLiteral("/api/v5/feedbacks");

class FeedbackPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QuenvarDB().createDataBase();
        AppDelegate::sharedAppDelegate()->setNavigationTheme();
        AppSettings::set(QStringLiteral("api"), server.apiBase());
    }
    void TearDown() override
    {
        ApplicationState::setSource(nullptr);
        ScreenProfile::setHeight(568);
    }

    void open()
    {
        stack = new QuenvarBaseUINavigationController(new QuenvarBaseViewController);
        window.setRootViewController(stack);
        window.show();
        page = new FeedBackViewController;
        stack->pushViewController(page, false);
        TestUi::settle();
        // The greeting comes each time the page shows.
        ASSERT_NE(TestUi::shownAlert(), nullptr);
        EXPECT_EQ(TestUi::shownAlert()->message(), "网络君肚子疼。。。留言给我们吧!");
        TestUi::answerAlert(0);
        TestUi::settle();
    }
    void typeText(const QString& text)
    {
        TestUi::tap(page->opinionTextView());
        TestUi::settle();
        TestUi::type(page->opinionTextView(), text);
        TestUi::settle();
    }
    QString alertText()
    {
        AlertView* alert = TestUi::shownAlert();
        if (!alert)
            return QString();
        const QString message = alert->message();
        TestUi::answerAlert(0);
        TestUi::settle();
        return message;
    }
    QString counter() const { return TestUi::text(page->textCountLabel()); }

    TestHttpServer server;
    Window window;
    QPointer<QuenvarBaseUINavigationController> stack;
    QPointer<FeedBackViewController> page;
};

// The text drawn in the box as a user sees it: its darkest pixel's grey level and the height of
// its first line of glyphs, in pixels.
struct DrawnText {
    int darkest = 255;
    int firstLineHeight = 0;
};

DrawnText drawnText(QWidget* box)
{
    // From the window: the box itself is transparent over the page.
    QWidget* window = box->window();
    const QImage shot =
        window->grab(QRect(box->mapTo(window, QPoint(0, 0)), box->size())).toImage().convertToFormat(QImage::Format_RGB32);
    // Inside the border and its rounded corners; the bottom right corner is empty background.
    const QRect inside = shot.rect().adjusted(6, 6, -6, -6);
    const QRgb background = shot.pixel(inside.bottomRight());
    DrawnText drawn;
    int firstRow = -1;
    int lastRow = -1;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        bool ink = false;
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb pixel = shot.pixel(x, y);
            if (qAbs(qGray(pixel) - qGray(background)) < 24)
                continue;
            ink = true;
            drawn.darkest = qMin(drawn.darkest, qGray(pixel));
        }
        if (ink && firstRow < 0)
            firstRow = y;
        if (ink && lastRow == y - 1)
            lastRow = y;
        if (ink && firstRow == y)
            lastRow = y;
    }
    drawn.firstLineHeight = firstRow < 0 ? 0 : lastRow - firstRow + 1;
    return drawn;
}

TEST_F(FeedbackPageTest, TwentyUnitsAreNeededAndTheyGoOut)
{
    server.on("POST", kFeedbacks, ScriptedReply::envelope(20000, QVariantMap{}));
    open();
    EXPECT_EQ(page->opinionTextView()->text(), QString());
    EXPECT_TRUE(page->opinionTextView()->isPlaceholderShown());
    EXPECT_EQ(page->opinionTextView()->placeholder(), FeedBackViewController::placeholderText());
    EXPECT_EQ(counter(), "0/500");
    TestUi::saveScreenshot(&window, "feedback_568");

    // The placeholder and an empty box are no text.
    TestUi::tap(page->sendButton());
    EXPECT_EQ(alertText(), Localizable::text("FeedBackViewController_invisableInfo"));

    typeText(QString(19, QLatin1Char('a')));
    EXPECT_EQ(counter(), "19/500");
    TestUi::tap(page->sendButton());
    EXPECT_EQ(alertText(), Localizable::text("FeedBackViewController_infoMust20Plus"));
    EXPECT_TRUE(server.requests().isEmpty());

    TestUi::type(page->opinionTextView(), " ");
    TestUi::settle();
    EXPECT_EQ(counter(), "20/500");
    TestUi::saveScreenshot(&window, "feedback_typed_568");
    TestUi::tap(page->sendButton());
    ASSERT_TRUE(server.waitForRequests(1));
    ASSERT_TRUE(QTest::qWaitFor([] { return TestUi::shownAlert() != nullptr; }, 20000));
    EXPECT_EQ(server.lastRequest().field("content"), QString(19, QLatin1Char('a')) + " ");
    EXPECT_FALSE(server.lastRequest().hasField("terminal_user_session_key")) << "no owner: the content alone";
    EXPECT_EQ(alertText(), Localizable::text("FeedBackViewController_sendSuccess"));
    EXPECT_EQ(page->opinionTextView()->text(), QString());
    EXPECT_TRUE(page->opinionTextView()->isPlaceholderShown()) << "the placeholder is back";
    EXPECT_EQ(counter(), "0/500");

    // Typed word for word, the placeholder's own text is no text either.
    typeText(FeedBackViewController::placeholderText());
    TestUi::tap(page->sendButton());
    EXPECT_EQ(alertText(), Localizable::text("FeedBackViewController_invisableInfo"));
}

TEST_F(FeedbackPageTest, TheOwnersSessionGoesAlongAndOneSendRunsAtATime)
{
    DBUser().saveUserInfo({{"serverID", "1024"}, {"terminal_user_session_key", "s3ss10n"}}, 0);
    server.on("POST", kFeedbacks, ScriptedReply::envelope(20000, QVariantMap{}).after(300));
    open();
    typeText(QString(20, QChar(0x6D4B)));
    TestUi::tap(page->sendButton());
    TestUi::tap(page->sendButton());
    ASSERT_TRUE(server.waitForRequests(1));
    QTest::qWait(500);
    TestUi::settle();
    EXPECT_EQ(server.requests().size(), 1) << "a second tap while sending sends nothing";
    EXPECT_EQ(server.lastRequest().field("terminal_user_session_key"), "s3ss10n");
}

TEST_F(FeedbackPageTest, FailuresKeepTheText)
{
    struct Case {
        ScriptedReply reply;
        QString shown;
    };
    const Case cases[] = {
        {ScriptedReply::envelope(50000, QVariant(), QStringLiteral("内容含有敏感词")), "内容含有敏感词"},
        {ScriptedReply::envelope(50000, QVariant(), QStringLiteral("Internal error")), Localizable::text("badNetWork")},
        {ScriptedReply::raw(500, "text/plain", "boom"), Localizable::text("badNetWork")},
    };
    open();
    const QString text(25, QLatin1Char('x'));
    typeText(text);
    for (const Case& c : cases) {
        server.on("POST", kFeedbacks, c.reply);
        const int before = server.requests().size();
        TestUi::tap(page->sendButton());
        ASSERT_TRUE(server.waitForRequests(before + 1));
        ASSERT_TRUE(QTest::qWaitFor([] { return TestUi::shownAlert() != nullptr; }, 20000));
        EXPECT_EQ(alertText(), c.shown);
        EXPECT_EQ(page->opinionTextView()->text(), text);
        EXPECT_FALSE(page->isSending());
    }
}

TEST_F(FeedbackPageTest, ASessionTakenOverSignsOut)
{
    AppSettings::set(QStringLiteral("api"), server.apiBase());
    server.on("POST", kFeedbacks,
              ScriptedReply::envelope(40101, QVariant(), QStringLiteral("您的账号已在另外一台设备上登录，请重新登录！")));
    open();
    typeText(QString(30, QLatin1Char('k')));
    TestUi::tap(page->sendButton());
    ASSERT_TRUE(server.waitForRequests(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !stack; }, 20000));
    auto* root = qobject_cast<NavigationController*>(window.rootViewController());
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(qobject_cast<ChoiceViewController*>(root->topViewController()));
}

TEST_F(FeedbackPageTest, SixHundredPastedKeepsFiveHundredAndClosesTheKeyboard)
{
    open();
    TestUi::tap(page->opinionTextView());
    TestUi::settle();
    EXPECT_TRUE(page->opinionTextView()->hasFocus());
    QApplication::clipboard()->setText(QString(600, QLatin1Char('p')));
    page->opinionTextView()->paste();
    TestUi::settle();
    EXPECT_FALSE(page->opinionTextView()->hasFocus()) << "the keyboard closes";
    EXPECT_EQ(alertText(), Localizable::text("FeedBackViewController_soMuchWord"));
    EXPECT_EQ(page->opinionTextView()->text().size(), 500);
    EXPECT_EQ(counter(), "500/500");
    EXPECT_FALSE(page->opinionTextView()->hasFocus());
}

TEST_F(FeedbackPageTest, EmojiCountTwoAndNeverSplitAtTheEnd)
{
    open();
    TestUi::tap(page->opinionTextView());
    TestUi::settle();
    QApplication::clipboard()->setText(QStringLiteral("好😀"));
    page->opinionTextView()->paste();
    TestUi::settle();
    EXPECT_EQ(counter(), "3/500") << "an emoji adds 2";

    QApplication::clipboard()->setText(QString(496, QLatin1Char('a')));
    page->opinionTextView()->paste();
    TestUi::settle();
    EXPECT_EQ(counter(), "499/500");
    EXPECT_EQ(TestUi::shownAlert(), nullptr);

    // One unit is left: an emoji would be split, so it stays out whole, and the box says it is full.
    TestUi::type(page->opinionTextView(), QStringLiteral("😀"));
    TestUi::settle();
    EXPECT_EQ(alertText(), Localizable::text("FeedBackViewController_soMuchWord"));
    EXPECT_EQ(page->opinionTextView()->text(), QStringLiteral("好😀") + QString(496, QLatin1Char('a')));
    EXPECT_EQ(counter(), "499/500");
    EXPECT_FALSE(page->opinionTextView()->hasFocus()) << "the keyboard closes";
}

TEST_F(FeedbackPageTest, TheFiveHundredthUnitAlertsAndRemovesNothing)
{
    open();
    typeText(QString(499, QLatin1Char('z')));
    EXPECT_EQ(counter(), "499/500");
    EXPECT_EQ(TestUi::shownAlert(), nullptr);
    TestUi::type(page->opinionTextView(), "z");
    TestUi::settle();
    EXPECT_EQ(alertText(), Localizable::text("FeedBackViewController_soMuchWord"));
    EXPECT_EQ(page->opinionTextView()->text().size(), 500);
    EXPECT_EQ(counter(), "500/500");
    EXPECT_EQ(TestUi::shownAlert(), nullptr) << "one alert for one key";

    // Back in the full box, another key goes nowhere and says so again.
    typeText(QStringLiteral("y"));
    EXPECT_EQ(alertText(), Localizable::text("FeedBackViewController_soMuchWord"));
    EXPECT_EQ(page->opinionTextView()->text(), QString(500, QLatin1Char('z')));
}

// A long text scrolls in its box under the finger; a drag on it is no tap and opens no keyboard.
TEST_F(FeedbackPageTest, ALongTextScrollsInItsBoxWithoutBeginningToEdit)
{
    open();
    TextView* box = page->opinionTextView();
    TestUi::tap(box);
    QStringList lines;
    for (int i = 1; i <= 30; ++i)
        lines << QStringLiteral("第%1条：称重后页面卡住了").arg(i);
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
    box->paste();
    TestUi::settle();
    page->tapView();
    TestUi::settle();
    ASSERT_FALSE(box->hasFocus());
    box->verticalScrollBar()->setValue(0);

    Finger::dragOverTime(box, QPoint(130, 170), QPoint(130, 70), 5, 40, 200);
    ASSERT_TRUE(QTest::qWaitFor([&] { return box->verticalScrollBar()->value() >= 90; }, 20000));
    EXPECT_FALSE(box->hasFocus()) << "the keyboard stays closed";
    EXPECT_FALSE(box->textCursor().hasSelection());
    EXPECT_EQ(page->scrollView()->contentOffset(), QPointF(0, 0)) << "the page stays";
    TestUi::saveScreenshot(&window, "feedback_scrolled_568");
}

TEST_F(FeedbackPageTest, MessagesBecomeNotificationsOnlyWhileTheAppIsNotInFrontAndOnce)
{
    bool active = true;
    ApplicationState::setSource([&] { return active; });
    open();
    ChatMessage hello;
    hello.messageId = "m-1";
    hello.from = "admin";
    hello.conversationChatter = "admin";
    hello.messageBodies.append(ChatMessageBody::textBody("收到您的反馈"));
    page->didReceiveMessage(hello);
    EXPECT_TRUE(LocalNotificationCenter::scheduledLocalNotifications().isEmpty());

    active = false;
    page->didReceiveMessage(hello);
    // The container announces the same message too: still one notification.
    ChatMessageNotification::showNotificationWithMessage(hello);
    ChatMessage other = hello;
    other.messageId = "m-2";
    page->didFinishedReceiveOfflineMessages({other});
    const QList<LocalNotification> scheduled = LocalNotificationCenter::scheduledLocalNotifications();
    ASSERT_EQ(scheduled.size(), 2);
    EXPECT_EQ(scheduled.first().alertBody, "[Telvoria]:收到您的反馈");

    // Once the page has closed it listens no more.
    EXPECT_TRUE(ChatClient::sharedClient()->hasDelegate(page));
    stack->popViewController(false);
    TestUi::settle();
    EXPECT_FALSE(page && ChatClient::sharedClient()->hasDelegate(page));
}

TEST_F(FeedbackPageTest, TheSmallScreenLaysTheControlsOutByItsHeight)
{
    ScreenProfile::setHeight(480);
    window.resize(320, 480);
    open();
    EXPECT_EQ(page->sendButton()->geometry(), QRectF(64, 0.52 * 480, 192, 38).toRect());
    TestUi::saveScreenshot(&window, "feedback_480");
}

// The placeholder is light and small, typed words black and larger, as the page promises; with
// point sizes and a style sheet over the palette both came out black at the typed size.
TEST_F(FeedbackPageTest, ThePlaceholderLooksApartFromTypedText)
{
    open();
    const DrawnText placeholder = drawnText(page->opinionTextView());
    EXPECT_GT(placeholder.darkest, 150) << "a light lilac, not black";
    EXPECT_GT(placeholder.firstLineHeight, 6);
    EXPECT_LE(placeholder.firstLineHeight, 13) << "12-pixel glyphs";

    typeText(QStringLiteral("好意见"));
    const DrawnText typed = drawnText(page->opinionTextView());
    EXPECT_LT(typed.darkest, 80) << "typed words are black";
    EXPECT_GE(typed.firstLineHeight, 14) << "16-pixel glyphs";
    EXPECT_LE(typed.firstLineHeight, 22) << "the caret stands a little taller";
    TestUi::saveScreenshot(&window, "feedback_typing_568");
}

} // namespace
