#include "app/AppDelegate.h"
#include "api/QuenvarClient.h"
#include "api/QuenvarClientForZazAzozuv.h"
#include "platform/foundation/AppSettings.h"
#include "platform/health/HealthStore.h"

#include "support/ClientCompletionRecorder.h"
#include "support/ProcessThreads.h"
#include "support/QtPrinters.h"
#include "support/TestHttpServer.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Samples asked to be saved just before the app quits are in the store once it has quit: the
// quit waits for the store's queue instead of leaving it to race the program's end.
TEST(QuitTest, SamplesAskedForBeforeTheQuitAreStored)
{
    HealthStore store;
    bool allowed = false;
    store.requestAuthorizationToShareTypes({HealthQuantityType::BodyMass}, {}, [&](bool ok, const QString&) { allowed = ok; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return allowed; }, 20000));

    const int count = 20;
    const QDateTime start(QDate(2024, 3, 1), QTime(7, 0));
    for (int i = 0; i < count; ++i) {
        const QDateTime at = start.addSecs(60 * i);
        store.saveObject(HealthQuantitySample::make(HealthQuantityType::BodyMass, 60 + i / 100.0, "kg", at, at),
                         [](bool, const QString&) {});
    }
    // No event is handled from here on, as after the event loop has ended.
    AppDelegate::sharedAppDelegate()->applicationWillTerminate();

    EXPECT_EQ(store.samplesOfType(HealthQuantityType::BodyMass).size(), count);
}

// The threads of this process that run network connections: the HTTP client's, which every
// transport shares, and Qt's own of each transport that sent.
int networkThreads()
{
    return threadsNamed("HTTP client") + threadsNamed("QNetworkAccess");
}

// Requests still running at the quit, on the two clients every signed-in start sends with, leave
// no connection thread behind: one left running handles its queued work while the program's
// static objects are being destroyed, and the exit crashes. Requests made after a quit (a test
// going on) still get their answers, on both clients.
TEST(QuitTest, NoConnectionThreadOutlivesTheQuit)
{
    TestHttpServer server;
    AppSettings::set(QStringLiteral("api"), server.apiBase());
    const QString signIn = QStringLiteral("/api/v5/users/sign_in.json");
    const QString notices = QStringLiteral("/api/v5/healths/my_notice_list.json");
    server.on("POST", signIn, ScriptedReply::envelope(20000, QVariantMap{{"id", 5}}).after(3000));
    server.on("GET", notices, ScriptedReply::envelope(20000, QVariantList{}).after(3000));
    ClientCompletionRecorder pendingSignIn, pendingNotices;
    QuenvarClient::sharedClient()->Load({{"login", "13800138000"}, {"password", "pw"}}, pendingSignIn.block());
    QVariantMap noticeParameters;
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_my_notice_list(noticeParameters, pendingNotices.block());
    ASSERT_TRUE(server.waitForRequests(2));
    ASSERT_GE(networkThreads(), 1);

    AppDelegate::sharedAppDelegate()->applicationWillTerminate();
    EXPECT_TRUE(QTest::qWaitFor([] { return networkThreads() == 0; }, 20000)) << networkThreads() << " left";

    server.on("POST", signIn, ScriptedReply::envelope(20000, QVariantMap{{"id", 6}}));
    server.on("GET", notices, ScriptedReply::envelope(20000, QVariantList{}));
    ClientCompletionRecorder laterSignIn, laterNotices;
    QuenvarClient::sharedClient()->Load({{"login", "13800138000"}, {"password", "pw"}}, laterSignIn.block());
    QuenvarClientForZazAzozuv::sharedClient()->zazAzozuv_my_notice_list(noticeParameters, laterNotices.block());
    ASSERT_TRUE(laterSignIn.wait());
    EXPECT_FALSE(laterSignIn.error().has_value());
    ASSERT_TRUE(laterNotices.wait());
    EXPECT_FALSE(laterNotices.error().has_value());
}

} // namespace
