#include "app/AppDelegate.h"
#include "api/QuenvarClient.h"
#include "platform/foundation/AppSettings.h"
#include "platform/health/HealthStore.h"

#include "support/ClientCompletionRecorder.h"
#include "support/QtPrinters.h"
#include "support/TestHttpServer.h"

#include <QDir>
#include <QFile>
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

// The threads of this process that run network connections, by the name Qt gives them.
int networkThreads()
{
    int count = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(task + QStringLiteral("/comm")));
        if (name.open(QIODevice::ReadOnly) && name.readAll().startsWith("QNetworkAccess"))
            ++count;
    }
    return count;
}

// A request still running at the quit leaves no connection thread behind: one left running
// handles its queued work while the program's static objects are being destroyed, and the exit
// crashes. Requests made after a quit (a test going on) still get their answers.
TEST(QuitTest, NoConnectionThreadOutlivesTheQuit)
{
    TestHttpServer server;
    AppSettings::set(QStringLiteral("api"), server.apiBase());
    server.on("POST", QStringLiteral("/api/v5/users/sign_in.json"),
              ScriptedReply::envelope(20000, QVariantMap{{"id", 5}}).after(3000));
    ClientCompletionRecorder pending;
    QuenvarClient::sharedClient()->Load({{"login", "13800138000"}, {"password", "pw"}}, pending.block());
    ASSERT_TRUE(server.waitForRequests(1));
    ASSERT_GE(networkThreads(), 1);

    AppDelegate::sharedAppDelegate()->applicationWillTerminate();
    EXPECT_TRUE(QTest::qWaitFor([] { return networkThreads() == 0; }, 20000)) << networkThreads() << " left";

    server.on("POST", QStringLiteral("/api/v5/users/sign_in.json"), ScriptedReply::envelope(20000, QVariantMap{{"id", 6}}));
    ClientCompletionRecorder later;
    QuenvarClient::sharedClient()->Load({{"login", "13800138000"}, {"password", "pw"}}, later.block());
    ASSERT_TRUE(later.wait());
    EXPECT_FALSE(later.error().has_value());
}

} // namespace
