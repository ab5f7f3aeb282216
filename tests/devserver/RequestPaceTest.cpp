// The pace a request being read must keep: a head whole within its window, a body at the least
// rate over every window, the short window only while others wait, and neither the bytes at the
// door nor the time the server held the body back counted against the client.
#include "RequestPace.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// At most 1 kB a second over 10 s, or over 2 s while others wait.
constexpr RequestPace::Rule kRule{1000, 10000, 2000};

struct Look
{
    qint64 at;
    bool pressed;
    bool behind;
    qint64 atTheDoor = 0;
};

// The body arrives in `bytes` pieces every `everyMs` from `fromMs` until `untilMs`.
std::function<void(RequestPace&, qint64)> steadily(qint64 bytes, qint64 everyMs, qint64 fromMs, qint64 untilMs)
{
    return [=](RequestPace& pace, qint64 now) {
        if (now >= fromMs && now < untilMs && (now - fromMs) % everyMs == 0)
            pace.arrived(bytes);
    };
}

TEST(RequestPace, HonestRequestsKeepTheirPaceAndLaggingOnesFallBehindByTheWindowThatHolds)
{
    const struct {
        const char* name;
        qint64 headDoneAt;  // -1: the head never comes whole
        std::function<void(RequestPace&, qint64)> body;  // called every millisecond
        qint64 resumedAt;   // the server held the body back until then (0: never)
        std::vector<Look> looks;
    } cases[] = {
        {"a head whose second half comes after a pause of 0.8 s", 800, {}, 0,
         {{700, true, false}, {900, true, false}}},
        {"a head that trickles in", -1, {}, 0,
         {{1900, true, false}, {2100, false, false}, {2100, true, true}, {9900, false, false}, {10100, false, true}}},
        {"a head whose rest came but is not read yet", -1, {}, 0, {{2500, true, false, 40}, {2600, true, true}}},
        {"a body at 64 kB a second", 0, steadily(8192, 125, 0, 20000), 0,
         {{2000, true, false}, {4000, true, false}, {10000, false, false}, {12000, true, false}, {20000, false, false}}},
        {"a body a byte every 0.3 s", 0, steadily(1, 300, 0, 30000), 0,
         {{2000, false, false}, {2000, true, true}, {9000, false, false}, {10000, false, true}}},
        {"a body that stops after a fast start", 0, steadily(10000, 50, 0, 500), 0,
         {{2000, true, false}, {4000, false, false}, {4000, true, true}, {10000, false, false}, {20000, false, true}}},
        {"a body whose bytes wait at the door while the server was busy", 0, {}, 0, {{2000, true, false, 4096}}},
        {"a body the server held back for seven seconds", 0, [](RequestPace& pace, qint64 now) {
             if (now == 100 || now == 9100)
                 pace.arrived(4096);
         }, 9000, {{2000, true, false}, {11000, true, false}}},
        {"the same body, the hold counted", 0, [](RequestPace& pace, qint64 now) {
             if (now == 100 || now == 9100)
                 pace.arrived(4096);
         }, 0, {{2000, true, false}, {11000, true, true}}},
    };
    for (const auto& sample : cases) {
        SCOPED_TRACE(sample.name);
        RequestPace pace(kRule);
        pace.begin(0);
        size_t next = 0;
        for (qint64 now = 0; next < sample.looks.size(); ++now) {
            if (now == sample.headDoneAt)
                pace.headDone(now);
            if (sample.resumedAt > 0 && now == sample.resumedAt)
                pace.resume(now);
            if (sample.body && sample.headDoneAt >= 0 && now >= sample.headDoneAt)
                sample.body(pace, now);
            // The server does not look while it holds the body back.
            const bool held = sample.resumedAt > 0 && now > 2000 && now < sample.resumedAt;
            while (next < sample.looks.size() && sample.looks[next].at == now) {
                const Look& look = sample.looks[next++];
                if (!held)
                    EXPECT_EQ(pace.behind(now, look.pressed, look.atTheDoor), look.behind) << "at " << now << " ms";
            }
        }
    }
}

} // namespace
