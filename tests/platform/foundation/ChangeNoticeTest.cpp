// The notice a writer of shared data posts for the screens that show it.
#include "platform/foundation/ChangeNotice.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

TEST(ChangeNoticeTest, PostsBeforeItIsHeardAreHeardOnceAfterTheWritersCall)
{
    ChangeNotice notice;
    QObject listener;
    int heard = 0;
    notice.listen(&listener, [&] { ++heard; });
    notice.post();
    notice.post();
    EXPECT_EQ(heard, 0) << "never inside the writer's call";
    ASSERT_TRUE(QTest::qWaitFor([&] { return heard > 0; }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(heard, 1);

    // A post while the notice is heard is heard again.
    bool postedWhileHeard = false;
    notice.listen(&listener, [&] {
        if (!postedWhileHeard) {
            postedWhileHeard = true;
            notice.post();
        }
    });
    notice.post();
    ASSERT_TRUE(QTest::qWaitFor([&] { return heard == 3; }, 5000));
}

TEST(ChangeNoticeTest, AWorkersPostIsHeardOnTheMainThreadAndAGoneListenerHearsNothing)
{
    ChangeNotice notice;
    auto gone = std::make_unique<QObject>();
    QObject stays;
    int goneHeard = 0;
    QThread* heardOn = nullptr;
    notice.listen(gone.get(), [&] { ++goneHeard; });
    notice.listen(&stays, [&] { heardOn = QThread::currentThread(); });
    gone.reset();
    std::unique_ptr<QThread> worker(QThread::create([&] { notice.post(); }));
    worker->start();
    ASSERT_TRUE(worker->wait(5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return heardOn != nullptr; }, 5000));
    EXPECT_EQ(heardOn, QCoreApplication::instance()->thread());
    EXPECT_EQ(goneHeard, 0);
}
