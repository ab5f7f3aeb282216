#include "platform/foundation/EventDispatcherChoice.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QFile>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Write calls made by the calling thread so far: a loop's wake-up is one (an eventfd write).
qint64 writesOfThisThread()
{
    QFile io(QStringLiteral("/proc/thread-self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n')) {
        if (line.startsWith("syscw:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

constexpr int kPosts = 1000;
// Far fewer writes than posts: not a wake for each.
constexpr int kFewWakes = kPosts / 10;

struct Delivery
{
    qint64 writes = 0;  // by the posting thread, for all the posts
    bool inOrder = false;
};

// Posts kPosts calls from this thread to `receiver` while its thread's loop does not run them (it
// is in a call of its own, or it is this thread), then lets the loop run them.
Delivery postWhileItsLoopIsBusy(QObject* receiver)
{
    const bool toOtherThread = receiver->thread() != QThread::currentThread();
    QSemaphore held, release;
    if (toOtherThread) {
        QMetaObject::invokeMethod(receiver, [&] {
            held.release();
            release.acquire();
        });
        held.acquire();
    }
    auto order = std::make_shared<std::atomic<int>>(0);
    auto outOfOrder = std::make_shared<std::atomic<bool>>(false);
    const qint64 before = writesOfThisThread();
    for (int i = 0; i < kPosts; ++i) {
        QMetaObject::invokeMethod(receiver, [order, outOfOrder, i] {
            if (order->fetch_add(1) != i)
                *outOfOrder = true;
        }, Qt::QueuedConnection);
    }
    const qint64 after = writesOfThisThread();
    if (toOtherThread)
        release.release();
    const bool allRan = QTest::qWaitFor([&] { return order->load() == kPosts; }, 20000);
    return {after - before, allRan && !*outOfOrder};
}

// A thread with a loop, made as the app makes them (the HTTP client's, the health store's).
class LoopThread
{
public:
    LoopThread()
    {
        m_thread.start();
        m_receiver.moveToThread(&m_thread);
    }
    ~LoopThread()
    {
        m_thread.quit();
        m_thread.wait();
    }
    QObject* receiver() { return &m_receiver; }
    // What Qt Multimedia's GStreamer backend asks before it hands its bus to glib's loop.
    bool runsGlibsLoop()
    {
        QAbstractEventDispatcher* dispatcher = nullptr;
        QMetaObject::invokeMethod(&m_receiver, [&] { dispatcher = QAbstractEventDispatcher::instance(); },
                                  Qt::BlockingQueuedConnection);
        return dispatcher && dispatcher->inherits("QEventDispatcherGlib");
    }

private:
    QThread m_thread;
    QObject m_receiver;
};

// The environment of one case, as the test program's start left it afterwards.
class ScopedVariables
{
public:
    ScopedVariables(std::optional<QByteArray> mediaBackend, std::optional<QByteArray> noGlib)
    {
        for (const auto& [name, value] : {std::pair{"QT_MEDIA_BACKEND", mediaBackend}, std::pair{"QT_NO_GLIB", noGlib}}) {
            m_saved.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
            set(name, value);
        }
    }
    ~ScopedVariables()
    {
        for (const auto& [name, value] : m_saved)
            set(name, value);
    }

private:
    static void set(const char* name, const std::optional<QByteArray>& value)
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }

    std::vector<std::pair<const char*, std::optional<QByteArray>>> m_saved;
};

// The test program starts as the app does: a thousand calls posted to a loop that has not run
// them yet wake it once, on the main thread (from a call its loop runs, as a screen's posts are
// made) and on a thread of the app's, where glib's loop is woken a thousand times (a write each);
// they run in the order posted. Neither loop is glib's, as Qt Multimedia sees it. What else the
// posting thread writes meanwhile (a sanitizer's own output, a log line) is not the loop's: the
// verdict is a wake per post or not, never the exact count.
TEST(EventDispatcherChoiceTest, PostsToABusyLoopWakeItOnce)
{
    ASSERT_GE(writesOfThisThread(), 0) << "the system counts no writes per thread";

    QObject onMain;
    std::optional<Delivery> toMain;
    QMetaObject::invokeMethod(&onMain, [&] { toMain = postWhileItsLoopIsBusy(&onMain); }, Qt::QueuedConnection);
    ASSERT_TRUE(QTest::qWaitFor([&] { return toMain.has_value(); }, 20000));
    EXPECT_TRUE(toMain->inOrder);
    EXPECT_LT(toMain->writes, kFewWakes) << "the main thread's loop";
    QAbstractEventDispatcher* mainLoop = QCoreApplication::eventDispatcher();
    ASSERT_NE(mainLoop, nullptr);
    EXPECT_FALSE(mainLoop->inherits("QEventDispatcherGlib"));

    LoopThread thread;
    const Delivery toThread = postWhileItsLoopIsBusy(thread.receiver());
    EXPECT_TRUE(toThread.inOrder);
    EXPECT_LT(toThread.writes, kFewWakes) << "a thread's loop";
    EXPECT_FALSE(thread.runsGlibsLoop());
}

// What the start chooses for the loops made after it, by what the process was started with:
// glib's loop only where Qt Multimedia's GStreamer backend is asked for, as its pipeline's bus
// and its camera list are watched by glib sources that only glib's loop runs.
TEST(EventDispatcherChoiceTest, GlibsLoopStaysOnlyForTheGStreamerBackend)
{
    struct Case
    {
        const char* name;
        std::optional<QByteArray> mediaBackend;
        std::optional<QByteArray> noGlibBefore;
        bool glibsLoop;
    };
    const Case cases[] = {
        {"nothing named", std::nullopt, std::nullopt, false},
        {"the FFmpeg backend named", QByteArray("ffmpeg"), std::nullopt, false},
        {"the GStreamer backend named", QByteArray("gstreamer"), std::nullopt, true},
        {"the GStreamer backend named in capitals", QByteArray("GStreamer"), std::nullopt, true},
        {"glib turned off by whoever started it", std::nullopt, QByteArray("1"), false},
        {"glib turned off and the GStreamer backend named", QByteArray("gstreamer"), QByteArray("1"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedVariables variables(c.mediaBackend, c.noGlibBefore);
        EventDispatcherChoice::useQtsOwn();
        LoopThread thread;
        EXPECT_EQ(thread.runsGlibsLoop(), c.glibsLoop);
        const Delivery delivery = postWhileItsLoopIsBusy(thread.receiver());
        EXPECT_TRUE(delivery.inOrder);
        if (c.glibsLoop)
            EXPECT_GE(delivery.writes, kPosts);
        else
            EXPECT_LE(delivery.writes, 1);
    }
}

} // namespace
