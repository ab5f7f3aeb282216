#include "platform/kit/Button.h"
#include "platform/kit/LoadFailureView.h"
#include "platform/kit/ScreenProfile.h"
#include "platform/kit/WebPageView.h"

#include "support/DownloadTestHelpers.h"
#include "support/Finger.h"
#include "support/QtPrinters.h"
#include "support/TestHttpServer.h"
#include "support/Ui.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

class LoadRecorder : public WebPageViewDelegate
{
public:
    QStringList events;
    QList<QUrl> refused;
    bool allow = true;
    bool shouldStartLoadWithRequest(WebPageView*, const QUrl& url) override
    {
        events << QStringLiteral("should ") + url.path();
        return allow;
    }
    void webViewDidStartLoad(WebPageView*) override { events << QStringLiteral("start"); }
    void webViewDidFinishLoad(WebPageView*) override { events << QStringLiteral("finish"); }
    void didFailLoadWithError(WebPageView*, const QString& error) override { events << QStringLiteral("fail ") + error; }
    void webViewDidRefuseLink(WebPageView*, const QUrl& url) override { refused << url; }
};

using DownloadTestHelpers::pngOf;
using DownloadTestHelpers::waitUntil;

ScriptedReply html(const QString& body)
{
    return ScriptedReply::raw(200, "text/html; charset=utf-8", body.toUtf8());
}

class WebPageViewTest : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        ScreenProfile::setHeight(GetParam());
        view.resize(320, ScreenProfile::pageHeight());
        view.setDelegate(&recorder);
        view.show();
    }
    void TearDown() override { ScreenProfile::setHeight(568); }

    // Where the words of a link are shown, in the browser's viewport.
    QPoint linkPoint(const QString& words)
    {
        QTextBrowser* browser = view.browser();
        QTextCursor found = browser->document()->find(words);
        EXPECT_FALSE(found.isNull()) << words.toStdString();
        QTextCursor middle(browser->document());
        middle.setPosition((found.selectionStart() + found.selectionEnd()) / 2);
        return browser->cursorRect(middle).center();
    }

    TestHttpServer server;
    LoadRecorder recorder;
    WebPageView view;
};

TEST_P(WebPageViewTest, ShowsThePageWithItsPicturesAndStopsTheSpinner)
{
    server.on("GET", "/article/1", html(QStringLiteral(
        "<html><head><title>健康小知识</title></head><body><h3>每天喝水</h3>"
        "<p>成年人每天需要约两升水。</p><img src=\"/pic/water.png\" width=\"100\" height=\"60\"></body></html>")));
    server.on("GET", "/pic/water.png", ScriptedReply::raw(200, "image/png", pngOf(Qt::blue, 8)));
    ASSERT_TRUE(view.loadRequest(QUrl(server.url(QStringLiteral("/article/1")))));
    EXPECT_TRUE(view.isSpinning()) << "the spinner turns while the page loads";
    ASSERT_TRUE(waitUntil([&] { return recorder.events.contains(QStringLiteral("finish")); }));
    EXPECT_FALSE(view.isSpinning());
    EXPECT_FALSE(view.failureView()->isVisible());
    EXPECT_TRUE(view.browser()->toPlainText().contains(QStringLiteral("成年人每天需要约两升水")));
    EXPECT_EQ(view.title(), QStringLiteral("健康小知识"));

    ASSERT_TRUE(waitUntil([&] { return server.requests().size() == 2; })) << "the picture is fetched by the view";
    EXPECT_EQ(server.lastRequest().path, QStringLiteral("/pic/water.png"));
    ASSERT_TRUE(waitUntil([&] {
        const QImage shot = view.grab().toImage();
        for (int y = 0; y < shot.height(); y += 4)
            for (int x = 0; x < shot.width(); x += 4)
                if (QColor(shot.pixel(x, y)) == QColor(Qt::blue))
                    return true;
        return false;
    })) << "the arrived picture is drawn in the page";
    TestUi::saveScreenshot(&view, QStringLiteral("kit_web_page_%1").arg(GetParam()));
    EXPECT_EQ(recorder.events.first(), QStringLiteral("should /article/1"));
}

TEST_P(WebPageViewTest, AFailedLoadShowsTheFailurePanelAndItsReloadTriesAgain)
{
    ASSERT_TRUE(view.loadRequest(QUrl(server.url(QStringLiteral("/missing")))));
    ASSERT_TRUE(waitUntil([&] { return view.failureView()->isVisible(); })) << "a 404 shows the failure panel";
    EXPECT_FALSE(view.isSpinning()) << "and stops the spinner";
    EXPECT_TRUE(recorder.events.contains(QStringLiteral("fail HTTP 404")));
    EXPECT_EQ(view.failureView()->geometry(), view.rect());
    TestUi::saveScreenshot(&view, QStringLiteral("kit_web_page_failed_%1").arg(GetParam()));

    server.on("GET", "/missing", html(QStringLiteral("<p>找到了</p>")));
    TestUi::tap(view.failureView()->reloadButton());
    ASSERT_TRUE(waitUntil([&] { return recorder.events.contains(QStringLiteral("finish")); }));
    EXPECT_FALSE(view.failureView()->isVisible());
    EXPECT_TRUE(view.browser()->toPlainText().contains(QStringLiteral("找到了")));
}

TEST_P(WebPageViewTest, APageOverTheSizeCapFailsLikeAnyFailedLoad)
{
    server.on("GET", "/huge", html(QString(int(WebPageView::maximumBytes / 3) + 10, QChar(0x6587))));
    view.loadRequest(QUrl(server.url(QStringLiteral("/huge"))));
    ASSERT_TRUE(waitUntil([&] { return view.failureView()->isVisible(); }, 10000));
    EXPECT_TRUE(recorder.events.contains(QStringLiteral("fail the page is too large")));
    EXPECT_FALSE(view.isSpinning());
}

TEST_P(WebPageViewTest, OnlyWebLinksAreFollowed)
{
    server.on("GET", "/start", html(QStringLiteral(
        "<p><a href=\"file:///etc/passwd\">本地文件</a></p><p><a href=\"quenvar://open\">应用链接</a></p>"
        "<p><a href=\"javascript:alert(1)\">脚本</a></p><p><a href=\"/next\">下一页</a></p>"
        "<p><img src=\"file:///etc/hostname\"></p>")));
    server.on("GET", "/next", html(QStringLiteral("<p>第二页</p>")));
    ASSERT_TRUE(view.loadRequest(QUrl(server.url(QStringLiteral("/start")))));
    ASSERT_TRUE(waitUntil([&] { return recorder.events.contains(QStringLiteral("finish")); }));
    recorder.events.clear();

    for (const QString& words : {QStringLiteral("本地文件"), QStringLiteral("应用链接"), QStringLiteral("脚本")})
        Finger::tapAt(view.browser()->viewport(), linkPoint(words));
    ASSERT_TRUE(waitUntil([&] { return recorder.refused.size() >= 3; })) << recorder.refused.size() << " refused";
    QTest::qWait(50);
    ASSERT_EQ(recorder.refused.size(), 3);
    EXPECT_EQ(recorder.refused.at(0), QUrl(QStringLiteral("file:///etc/passwd")));
    EXPECT_EQ(recorder.events, QStringList()) << "a refused link is not even offered to the delegate";
    EXPECT_EQ(server.requests().size(), 1);
    EXPECT_TRUE(view.browser()->toPlainText().contains(QStringLiteral("本地文件"))) << "the page stays";

    Finger::tapAt(view.browser()->viewport(), linkPoint(QStringLiteral("下一页")));
    ASSERT_TRUE(waitUntil([&] { return recorder.events.contains(QStringLiteral("finish")); }));
    EXPECT_EQ(recorder.events.first(), QStringLiteral("should /next"));
    EXPECT_TRUE(view.browser()->toPlainText().contains(QStringLiteral("第二页")));
    EXPECT_EQ(view.url(), QUrl(server.url(QStringLiteral("/next"))));

    EXPECT_FALSE(view.loadRequest(QUrl(QStringLiteral("ftp://127.0.0.1/file"))));
    EXPECT_FALSE(view.loadRequest(QUrl::fromLocalFile(QStringLiteral("/etc/passwd"))));
    EXPECT_EQ(server.requests().size(), 2);
}

// A long article scrolls under the finger, without scroll bars; a drag that starts on a link
// scrolls and follows nothing, and selects no text.
TEST_P(WebPageViewTest, ADragScrollsThePageAndFollowsNoLink)
{
    QString body = QStringLiteral("<p><a href=\"quenvar://open\">应用链接</a></p>");
    for (int i = 1; i <= 80; ++i)
        body += QStringLiteral("<p>第%1段：每天早上空腹称重最准确。</p>").arg(i);
    server.on("GET", "/long", html(body));
    ASSERT_TRUE(view.loadRequest(QUrl(server.url(QStringLiteral("/long")))));
    ASSERT_TRUE(waitUntil([&] { return recorder.events.contains(QStringLiteral("finish")); }));
    recorder.refused.clear();
    QTextBrowser* browser = view.browser();
    EXPECT_FALSE(browser->verticalScrollBar()->isVisible());

    const QPoint link = linkPoint(QStringLiteral("应用链接"));
    Finger::dragOverTime(browser->viewport(), link, link - QPoint(0, 120), 6, 30, 200);
    ASSERT_TRUE(waitUntil([&] { return browser->verticalScrollBar()->value() >= 100; }));
    QTest::qWait(50);
    EXPECT_TRUE(recorder.refused.isEmpty()) << "a drag is no tap on the link it started on";
    EXPECT_FALSE(browser->textCursor().hasSelection());

    browser->verticalScrollBar()->setValue(0);
    Finger::tapAt(browser->viewport(), linkPoint(QStringLiteral("应用链接")));
    ASSERT_TRUE(waitUntil([&] { return recorder.refused.size() == 1; })) << "a tap still follows it";
}

TEST_P(WebPageViewTest, TheDelegateCanKeepThePage)
{
    recorder.allow = false;
    EXPECT_FALSE(view.loadRequest(QUrl(server.url(QStringLiteral("/article/1")))));
    QTest::qWait(50);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_FALSE(view.isSpinning());
}

TEST_P(WebPageViewTest, AnotherFailurePanelTakesTheKitsPlace)
{
    auto* own = new LoadFailureView;
    own->setObjectName(QStringLiteral("ownFailure"));
    view.setFailureView(own);
    EXPECT_EQ(view.failureView(), own);
    view.loadRequest(QUrl(server.url(QStringLiteral("/gone"))));
    ASSERT_TRUE(waitUntil([&] { return own->isVisible(); }));
    EXPECT_EQ(TestUi::findWidget(&view, QStringLiteral("loadFailureView")), nullptr) << "the kit's panel is gone";
    server.on("GET", "/gone", html(QStringLiteral("<p>回来了</p>")));
    TestUi::tap(own->reloadButton());
    ASSERT_TRUE(waitUntil([&] { return recorder.events.contains(QStringLiteral("finish")); }));
}

INSTANTIATE_TEST_SUITE_P(BothScreens, WebPageViewTest, ::testing::Values(568, 480));

} // namespace
