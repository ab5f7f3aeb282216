// The line of long reads: each client holds a bounded share of a bounded line, the clients take
// turns, and a read whose client left before its turn is never made.
#include "DevServerFixture.h"

#include "LongReads.h"

#include <QSemaphore>
#include <QTest>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace {

class LongReadsTest : public DevServerTest
{
protected:
    // Queues a read for `client` that notes its name when it is made, after `gate` lets it by
    // when one is given; whether the line took it.
    bool queue(LongReads& reads, const QString& client, const QString& name, QSemaphore* gate = nullptr,
               LongReads::Left left = nullptr)
    {
        const ApiReply reply = ApiReply::readLater([this, name, gate](DevServerDatabase&) {
            if (gate)
                gate->acquire();
            made << name;
            return ApiReply::success();
        });
        return reads.read(reply, client, std::move(left), [this, name](const LongReads::Done& done) {
            std::lock_guard<std::mutex> lock(handedLock);
            (done.dropped ? dropped : done.turnedAway ? turnedAway : delivered) << name;
        });
    }

    QStringList deliveredNow()
    {
        std::lock_guard<std::mutex> lock(handedLock);
        return delivered;
    }
    QStringList droppedNow()
    {
        std::lock_guard<std::mutex> lock(handedLock);
        return dropped;
    }

    QStringList made;  // on the reading thread, one at a time
    std::mutex handedLock;
    QStringList delivered;  // under handedLock, from the reading threads
    QStringList dropped;    // under handedLock
    QStringList turnedAway;  // under handedLock, from the queuing thread
};

} // namespace

TEST_F(LongReadsTest, EachClientHoldsItsShareOfABoundedLineAndTheClientsTakeTurns)
{
    LongReads::Limits limits;
    limits.threads = 1;
    limits.waiting = 3;
    limits.waitingPerClient = 2;
    LongReads reads(folder.path(), limits);
    QSemaphore gate;
    // The one thread is held by the first read while the others queue.
    ASSERT_TRUE(queue(reads, QStringLiteral("A"), QStringLiteral("A0"), &gate));
    ASSERT_TRUE(QTest::qWaitFor([&] { return reads.waitingNow() == 0; }, 10000));
    EXPECT_TRUE(queue(reads, QStringLiteral("A"), QStringLiteral("A1")));
    EXPECT_TRUE(queue(reads, QStringLiteral("A"), QStringLiteral("A2")));
    EXPECT_FALSE(queue(reads, QStringLiteral("A"), QStringLiteral("A3"))) << "past A's share";
    EXPECT_TRUE(queue(reads, QStringLiteral("B"), QStringLiteral("B1"))) << "B's share is its own";
    gate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return deliveredNow().size() == 4; }, 10000));
    EXPECT_EQ(deliveredNow(), (QStringList{"A0", "A1", "B1", "A2"})) << "B's read comes before A's second";
    EXPECT_TRUE(turnedAway.isEmpty());
}

// A full line still takes a newcomer: the client holding the most places gives its newest up,
// until every client holds as many as the newcomer would.
TEST_F(LongReadsTest, AFullLineGivesANewcomerThePlaceOfTheLargestCrowdsNewestRead)
{
    LongReads::Limits limits;
    limits.threads = 1;
    limits.waiting = 4;
    limits.waitingPerClient = 3;
    LongReads reads(folder.path(), limits);
    QSemaphore gate;
    ASSERT_TRUE(queue(reads, QStringLiteral("crowd"), QStringLiteral("held"), &gate));
    ASSERT_TRUE(QTest::qWaitFor([&] { return reads.waitingNow() == 0; }, 10000));
    for (const char* name : {"crowd1", "crowd2", "crowd3"})
        ASSERT_TRUE(queue(reads, QStringLiteral("crowd"), QString::fromLatin1(name)));
    ASSERT_TRUE(queue(reads, QStringLiteral("mob"), QStringLiteral("mob1")));
    ASSERT_EQ(reads.waitingNow(), 4);

    const struct
    {
        const char* client;
        const char* read;
        bool taken;
        const char* givesWay;  // the read turned away for it, or none
    } steps[] = {
        {"newcomer", "new1", true, "crowd3"},
        {"mob", "mob2", false, nullptr},  // the crowd holds no more than the mob would
        {"late", "late1", true, "crowd2"},
        {"newcomer", "new2", false, nullptr},  // every client holds one
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.read);
        const qsizetype before = turnedAway.size();
        EXPECT_EQ(queue(reads, QString::fromLatin1(step.client), QString::fromLatin1(step.read)), step.taken);
        EXPECT_EQ(reads.waitingNow(), 4);
        if (step.givesWay)
            EXPECT_EQ(turnedAway.value(before), QString::fromLatin1(step.givesWay));
        else
            EXPECT_EQ(turnedAway.size(), before);
    }
    gate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return deliveredNow().size() == 5; }, 10000));
    EXPECT_EQ(deliveredNow(), (QStringList{"held", "crowd1", "mob1", "new1", "late1"}));
    EXPECT_FALSE(made.contains(QStringLiteral("crowd2")) || made.contains(QStringLiteral("crowd3")));
}

TEST_F(LongReadsTest, AReadWhoseClientLeftBeforeItsTurnIsNeverMade)
{
    LongReads::Limits limits;
    limits.threads = 1;
    LongReads reads(folder.path(), limits);
    QSemaphore gate;
    ASSERT_TRUE(queue(reads, QStringLiteral("A"), QStringLiteral("first"), &gate));
    auto left = std::make_shared<std::atomic<bool>>(false);
    ASSERT_TRUE(queue(reads, QStringLiteral("B"), QStringLiteral("gone"), nullptr, left));
    ASSERT_TRUE(queue(reads, QStringLiteral("C"), QStringLiteral("stays"), nullptr, std::make_shared<std::atomic<bool>>(false)));
    left->store(true);
    gate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return deliveredNow().size() + droppedNow().size() == 3; }, 10000));
    EXPECT_EQ(deliveredNow(), (QStringList{"first", "stays"}));
    EXPECT_EQ(droppedNow(), QStringList{"gone"});
    EXPECT_FALSE(made.contains(QStringLiteral("gone")));
}

TEST_F(LongReadsTest, WhatAReadMadeIsHandedOnFromItsReadingThreadWhileTheQueuingThreadIsBusy)
{
    LongReads reads(folder.path());
    QSemaphore handed;
    ASSERT_TRUE(reads.read(ApiReply::readLater([](DevServerDatabase&) { return ApiReply::success(QStringLiteral("made")); }),
                           QStringLiteral("A"), nullptr, [&handed](const LongReads::Done& done) {
                               if (!done.dropped && done.body.contains("made"))
                                   handed.release();
                           }));
    // This thread takes no event meanwhile: a hand-over posted to it would never come.
    EXPECT_TRUE(handed.tryAcquire(1, 10000));
}

TEST_F(LongReadsTest, StoppingDropsTheWaitingReadsFinishesTheOneUnderWayAndTakesNoMore)
{
    LongReads::Limits limits;
    limits.threads = 1;
    LongReads reads(folder.path(), limits);
    QSemaphore gate;
    ASSERT_TRUE(queue(reads, QStringLiteral("A"), QStringLiteral("under way"), &gate));
    ASSERT_TRUE(QTest::qWaitFor([&] { return reads.waitingNow() == 0; }, 10000));
    ASSERT_TRUE(queue(reads, QStringLiteral("B"), QStringLiteral("waiting")));
    std::thread stopping([&] { reads.stop(); });
    // The read under way holds stop() until it is let by.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reads.waitingNow() == 0; }, 10000));
    gate.release();
    stopping.join();
    EXPECT_EQ(deliveredNow(), QStringList{"under way"});
    EXPECT_TRUE(droppedNow().isEmpty()) << "a dropped read is not handed on";
    EXPECT_EQ(made, QStringList{"under way"});
    EXPECT_FALSE(queue(reads, QStringLiteral("C"), QStringLiteral("late")));
}
