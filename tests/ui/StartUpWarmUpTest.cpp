#include "platform/foundation/HttpReply.h"
#include "platform/foundation/HttpRequest.h"
#include "platform/foundation/HttpTransport.h"
#include "platform/foundation/NetworkModule.h"
#include "ui/AppFont.h"
#include "ui/ImageLibrary.h"
#include "ui/StartUpPictures.h"
#include "ui/StartUpWarmUp.h"

#include "support/FreshProcess.h"
#include "support/ProcessThreads.h"
#include "support/QtPrinters.h"
#include "support/TestHttpServer.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Started twice, as a second window's code might: one worker reads the fonts and decodes the
// listed picture, and the application's fonts load once it has.
TEST(StartUpWarmUpTest, StartsOnceAndLeavesFontsAndPicturesReady)
{
    const QString picture = QStringLiteral("common_logo.png");
    StartUpWarmUp::start({picture});
    StartUpWarmUp::start({QStringLiteral("tabbar_my.png")});
    StartUpWarmUp::applicationCreated();
    StartUpWarmUp::waitForFonts();
    EXPECT_TRUE(AppFont::load());

    const QImage expected = ImageLibrary::decode(picture);
    ASSERT_FALSE(expected.isNull());
    // Taken from the worker, or decoded here when the worker has not reached it yet.
    const std::optional<QImage> early = StartUpPictures::take(picture);
    if (early)
        EXPECT_EQ(*early, expected);
    EXPECT_EQ(ImageLibrary::imageNamed(picture), expected);
}

// The worker, done, becomes the HTTP client's thread: the first request of a start makes Qt's own
// thread only, not one of the client's as well. Ended with the connections and started again by a
// later request, it runs the client's loop alone, under the client's name. It runs in a process of
// its own, as a start does: there no earlier case has started the client's thread.
TEST(StartUpWorkerTest, BecomesTheHttpClientsThread)
{
    if (!FreshProcess::runsHere())
        return;
    TestHttpServer server;
    server.on("GET", QStringLiteral("/notices"), ScriptedReply::raw(200, "text/plain", "none"));
    StartUpWarmUp::start({}, {NetworkModule::fileName()});
    StartUpWarmUp::applicationCreated();
    ASSERT_TRUE(QTest::qWaitFor([] { return threadsNamed("Start-up") == 1; }, 20000));
    const QMap<QString, QByteArray> before = threadNames();
    const QString worker = before.key("Start-up");

    HttpTransport transport;
    const auto ask = [&] {
        HttpReply* reply = transport.send(HttpRequest(QUrl(server.url(QStringLiteral("/notices")))));
        QSignalSpy ended(reply, &HttpReply::finished);
        EXPECT_TRUE(ended.wait(20000));
        EXPECT_EQ(reply->error(), HttpReply::NoError);
        EXPECT_EQ(reply->readAll(), QByteArray("none"));
    };
    ask();
    const QMap<QString, QByteArray> after = threadNames();
    EXPECT_EQ(QString::fromLatin1(after.value(worker)), QStringLiteral("HTTP client"));
    QStringList born;
    for (auto thread = after.cbegin(); thread != after.cend(); ++thread)
        if (!before.contains(thread.key()))
            born.append(QString::fromLatin1(thread.value()));
    EXPECT_EQ(born, QStringList{QStringLiteral("QNetworkAccessM")});

    transport.endConnections();
    ASSERT_TRUE(QTest::qWaitFor([] { return threadsNamed("HTTP client") == 0; }, 20000));
    ask();
    EXPECT_EQ(threadsNamed("HTTP client"), 1);
    EXPECT_EQ(threadsNamed("Start-up"), 0);
}

} // namespace
