#include "ui/AppFont.h"
#include "ui/StartUpWarmUp.h"

#include <QSemaphore>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace {

// The warm-up reads the font configuration, then starts the global pool's threads. Threads busy
// with other work must hold up neither the fonts nor the pool: once they are free, the warm-up's
// own tasks run and end.
TEST(StartUpWarmUpTest, BusyPoolHoldsUpNeitherTheFontsNorThePool)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    const int busy = pool->maxThreadCount();
    QSemaphore running;
    QSemaphore release;
    for (int i = 0; i < busy; ++i)
        pool->start([&] {
            running.release();
            release.acquire();
        });
    ASSERT_TRUE(running.tryAcquire(busy, 5000));

    StartUpWarmUp::start();
    StartUpWarmUp::start();
    StartUpWarmUp::applicationCreated();
    StartUpWarmUp::waitForFonts();
    EXPECT_TRUE(AppFont::load());

    release.release(busy);
    EXPECT_TRUE(pool->waitForDone(10000));
}

} // namespace
