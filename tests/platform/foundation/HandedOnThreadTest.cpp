#include "platform/foundation/HandedOnThread.h"

#include "support/ProcessThreads.h"

#include <QSemaphore>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// The thread runs its job once, then serves the one that took it as a thread of its own: a quit
// that comes while the job still runs is not lost (the taker's wait would never return), and a
// start after it runs the loop alone, under the taker's name.
TEST(HandedOnThreadTest, RunsItsJobOnceThenServesItsTaker)
{
    QSemaphore proceed;
    std::atomic<int> jobRuns = 0;
    HandedOnThread* thread = HandedOnThread::start("Warming", [&] {
        proceed.acquire();
        ++jobRuns;
    });
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(HandedOnThread::start("Other", [&] { ++jobRuns; }), thread);
    ASSERT_TRUE(QTest::qWaitFor([] { return threadsNamed("Warming") == 1; }, 20000));

    QThread* taken = HandedOnThread::take("Taker");
    EXPECT_EQ(taken, thread);
    EXPECT_EQ(HandedOnThread::take("Second taker"), nullptr);

    QObject onThread;
    onThread.moveToThread(taken);
    std::atomic<QThread*> ranOn = nullptr;
    QMetaObject::invokeMethod(&onThread, [&] { ranOn = QThread::currentThread(); }, Qt::QueuedConnection);

    taken->quit();
    proceed.release();
    ASSERT_TRUE(taken->wait(20000)) << "the quit during the job was lost";
    EXPECT_EQ(jobRuns, 1);

    taken->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ranOn == taken; }, 20000));
    EXPECT_EQ(jobRuns, 1);
    EXPECT_EQ(threadsNamed("Taker"), 1);
    EXPECT_EQ(threadsNamed("Warming"), 0);
    taken->quit();
    EXPECT_TRUE(taken->wait(20000));
}

} // namespace
