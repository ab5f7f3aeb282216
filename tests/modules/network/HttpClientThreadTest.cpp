#include "modules/network/HttpClientThread.h"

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

} // namespace
