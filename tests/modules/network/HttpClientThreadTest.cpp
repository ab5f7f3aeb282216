#include "modules/network/HttpClientThread.h"

#include <QSemaphore>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

// Calls posted through the client thread, mixed with events posted straight to objects living on
// it (a reply's abort, a reader's deletion) and sent faster than the thread takes them, run there
// in the order they were posted, none lost while the thread runs the ones before it, and each
// before every event sent after it. (A call posted after such an event may go with the calls
// before it, ahead of the event: no call depends on an event sent before it.)
TEST(HttpClientThreadTest, PostedCallsRunOnTheThreadInOrderAndBeforeWhatIsSentAfterThem)
{
    HttpClientThread& client = HttpClientThread::shared();
    const int user = 0;
    client.use(&user);
    QObject onThread;
    onThread.moveToThread(client.thread());

    const int count = 20000;
    const auto straight = [](int i) { return i % 5 == 0; };
    std::vector<int> ran;  // touched on the client thread only, until all have run
    std::atomic<int> done = 0;
    std::atomic<bool> offThread = false;
    for (int i = 0; i < count; ++i) {
        const auto call = [&, i] {
            offThread = offThread || QThread::currentThread() != client.thread();
            ran.push_back(i);
            ++done;
        };
        if (straight(i))
            QMetaObject::invokeMethod(&onThread, call, Qt::QueuedConnection);
        else
            client.post(call);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return done == count; }, 20000)) << done << " of " << count << " ran";
    EXPECT_FALSE(offThread);

    int lastPosted = -1, lastStraight = -1, postedOutOfOrder = 0, straightOutOfOrder = 0, overtaken = 0;
    for (int i : ran) {
        if (straight(i)) {
            straightOutOfOrder += i < lastStraight;
            lastStraight = i;
            // The call posted just before this event has run, and with it all posted before it.
            overtaken += i > 0 && lastPosted < i - 1;
        } else {
            postedOutOfOrder += i < lastPosted;
            lastPosted = i;
        }
    }
    EXPECT_EQ(postedOutOfOrder, 0);
    EXPECT_EQ(straightOutOfOrder, 0);
    EXPECT_EQ(overtaken, 0);
    client.release(&user);
}

// A transport that ends while calls it posted still wait behind a busy call: its manager goes
// with the thread's end, so every call posted before the end runs before the manager goes, and
// none is left to run on it when the next user starts the thread again.
TEST(HttpClientThreadTest, AnEndWithCallsStillQueuedRunsThemBeforeWhatTheyPointAtGoes)
{
    HttpClientThread& client = HttpClientThread::shared();
    const int user = 0;
    client.use(&user);

    auto* manager = new QObject;
    manager->moveToThread(client.thread());
    std::atomic<bool> gone = false;
    QObject::connect(manager, &QObject::destroyed, manager, [&] { gone = true; }, Qt::DirectConnection);

    QSemaphore busy;
    std::atomic<bool> busyRunning = false;
    client.post([&] {
        busyRunning = true;
        busy.acquire();
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return busyRunning.load(); }, 10000));
    // Posted while the thread runs the busy call: they wait in its queue.
    const int count = 50;
    std::atomic<int> ranBeforeGone = 0, ranAfterGone = 0;
    for (int i = 0; i < count; ++i)
        client.post([&, manager] {
            if (gone)
                ++ranAfterGone;
            else {
                ++ranBeforeGone;
                manager->setObjectName(QStringLiteral("in use"));
            }
        });
    manager->deleteLater();
    busy.release();
    client.release(&user);
    EXPECT_TRUE(gone) << "the manager goes with the thread's end";

    // The next user starts the thread again: nothing of the ended one runs then.
    client.use(&user);
    std::atomic<bool> marker = false;
    client.post([&] { marker = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return marker.load(); }, 10000));
    EXPECT_EQ(ranAfterGone, 0);
    EXPECT_EQ(ranBeforeGone, count);
    client.release(&user);
}

} // namespace
