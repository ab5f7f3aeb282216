#include "app/AppDelegate.h"
#include "api/QuenvarClient.h"
#include "api/QuenvarClientForZazAzozuv.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/AppSettings.h"
#include "platform/foundation/DiskFlush.h"
#include "platform/foundation/HttpReply.h"
#include "platform/foundation/HttpRequest.h"
#include "platform/foundation/HttpTransport.h"
#include "platform/foundation/NetworkThreads.h"
#include "platform/foundation/PreferencesText.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/health/HealthStore.h"
#include "store/DBSaveSteps.h"
#include "store/QuenvarDB.h"
#include "store/SqliteDatabase.h"

#include "support/ClientCompletionRecorder.h"
#include "support/ProcessThreads.h"
#include "support/QtPrinters.h"
#include "support/RunUntilQuit.h"
#include "support/SqliteFileAlone.h"
#include "support/TestEnvironment.h"
#include "support/TestHttpServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>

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

// The app's quit, as its run loop ends, while the HTTP client's thread is held up in a request and
// the health store's thread still has samples to save before it closes its file: the quit waits
// for no network thread, and yet it leaves every file as a quit must: each sample in the health
// store's file with no log beside it, the weighing in the store's file itself, and
// this run's flag in the preferences. It waits for the flush asked for before it, not for the
// flush thread's end. The held thread ends by itself afterwards.
TEST(QuitTest, AQuitWhileARequestAndTheHealthStoresCloseAreInFlightKeepsEveryFile)
{
    // The client thread is held until the quit is over, or at the latest once a quit waiting for
    // it would have given up.
    constexpr int kClientThreadHeldUp = 60000;
    QSemaphore letGo;
    HttpHoldUps holdUps;
    holdUps.afterRedirect = [&letGo] { letGo.tryAcquire(1, kClientThreadHeldUp); };
    HealthStore health;
    bool allowed = false;
    health.requestAuthorizationToShareTypes({HealthQuantityType::BodyMass}, {}, [&](bool ok, const QString&) { allowed = ok; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return allowed; }, 20000));

    QuenvarDB().createDataBase();
    ASSERT_NE(DBSaveSteps().saveRowOwing({{"userid", "1"}, {"weight", "60.0"}, {"serverID", "0"}, {"date", "2024-03-01 08:00:00"}},
                                         "1", {}),
              0);
    const QString store = AppHome::documentFilePath(QStringLiteral("quenvar3.1.1.sqlite"));
    ASSERT_GT(QFileInfo(store + QStringLiteral("-wal")).size(), 0) << "the weighing is in the store's log";

    // A flag of this run: only the quit writes it.
    UserDefaults::standard().setBool(true, QStringLiteral("quitTestFlag"), UserDefaults::Lasting::ThisRun);

    TestHttpServer server;
    server.on("GET", QStringLiteral("/from"), ScriptedReply::raw(302, "text/plain", "moved along").withHeader("Location", "/to"));
    server.on("GET", QStringLiteral("/to"), ScriptedReply::raw(200, "text/plain", "arrived"));
    HttpTransport transport;
    transport.setHoldUps(holdUps);
    NetworkThreads::track(&transport);
    transport.send(HttpRequest(QUrl(server.url(QStringLiteral("/from")))));
    // The redirect's next request has gone out: the client thread is held up now.
    ASSERT_TRUE(server.waitForRequests(2));

    // Queued just before the quit: the store's thread saves them, then closes its file.
    const int samples = 40;
    const QDateTime start(QDate(2024, 3, 1), QTime(7, 0));
    for (int i = 0; i < samples; ++i) {
        const QDateTime at = start.addSecs(60 * i);
        health.saveObject(HealthQuantitySample::make(HealthQuantityType::BodyMass, 60 + i / 100.0, "kg", at, at),
                          [](bool, const QString&) {});
    }

    // A flush asked for just before the quit: the quit waits for it to run, not for its thread to end.
    std::atomic<bool> flushed{false};
    DiskFlush::later(
        [&flushed] {
            QThread::msleep(50);
            flushed = true;
            return true;
        },
        nullptr);

    QObject quitting;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &quitting,
                     [] { AppDelegate::sharedAppDelegate()->applicationWillTerminate(); });
    QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
    ASSERT_TRUE(runUntilQuit());
    // No event is handled from here on, as after the program's run loop; the process would end now.
    EXPECT_EQ(threadsNamed("HTTP client"), 1) << "the quit waited for the busy client thread to end";
    letGo.release();
    EXPECT_TRUE(flushed) << "the quit did not wait for the flush asked before it";
    EXPECT_EQ(threadsNamed("quenvar.diskflu"), 1) << "the quit waited for the flush thread to end";

    const QString healthFile = TestEnvironment::homePath() + u'/' + HealthStore::fileName();
    EXPECT_FALSE(QFile::exists(healthFile + QStringLiteral("-wal"))) << "the health store's log is written back";
    EXPECT_EQ(countInTheFileAlone(healthFile, QStringLiteral("SELECT count(*) FROM samples WHERE type = 'bodyMass'")), samples);
    EXPECT_EQ(countInTheFileAlone(store, QStringLiteral("SELECT count(*) FROM Data")), 1);
    QFile preferences(UserDefaults::filePath());
    ASSERT_TRUE(preferences.open(QIODevice::ReadOnly));
    EXPECT_EQ(PreferencesText::read(preferences.readAll()).values.value("quitTestFlag").toString(), QStringLiteral("true"));

    EXPECT_TRUE(QTest::qWaitFor([] { return networkThreads() == 0; }, 30000)) << networkThreads() << " left";
    DiskFlush::finish();
}

} // namespace
