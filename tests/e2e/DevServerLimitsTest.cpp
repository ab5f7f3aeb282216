// The real dev server program under a flood of idle connections, with no file descriptor left,
// and under a huge body: others are still answered, and the body is refused without being kept.
#include "DevServerProcess.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

// The address sanitizer keeps freed memory back for a while, so a server built with it grows by
// what it merely passed through: its size says nothing there. (The undefined-behaviour sanitizer
// built beside it needs file descriptors of its own.)
#if defined(__SANITIZE_ADDRESS__)
#define QUENVAR_TEST_UNDER_ASAN
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUENVAR_TEST_UNDER_ASAN
#endif
#endif

namespace {

// Raises this process's open-file limit to `wanted` as far as it may; the limit it got.
rlim_t raiseOpenFileLimit(rlim_t wanted)
{
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_cur >= wanted)
        return limit.rlim_cur;
    rlimit raised{std::max(limit.rlim_cur, wanted), std::max(limit.rlim_max, wanted)};
    if (setrlimit(RLIMIT_NOFILE, &raised) != 0) {
        raised = {limit.rlim_max, limit.rlim_max};
        setrlimit(RLIMIT_NOFILE, &raised);
    }
    getrlimit(RLIMIT_NOFILE, &limit);
    return limit.rlim_cur;
}

sockaddr_in loopback(quint16 port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A blocking connection with a receive time-out; -1 when it could not connect.
int connectBlocking(quint16 port, int timeoutMs)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    const sockaddr_in address = loopback(port);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Everything the server sends until it closes the connection or the time-out passes.
QByteArray readAll(int fd)
{
    QByteArray received;
    char buffer[4096];
    ssize_t got;
    while ((got = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
        received.append(buffer, got);
    return received;
}

// One request on a new connection, answered with "Connection: close"; the whole answer.
QByteArray askOnce(quint16 port, int timeoutMs)
{
    const int fd = connectBlocking(port, timeoutMs);
    if (fd < 0)
        return {};
    const QByteArray request = "GET /api/v5/users/identifying_code.json?login=13800000001&send_type=1 HTTP/1.1\r\n"
                               "Host: 127.0.0.1\r\nConnection: close\r\n\r\n";
    ::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL);
    const QByteArray answer = readAll(fd);
    ::close(fd);
    return answer;
}

qint64 residentKilobytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

class DevServerLimitsTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid());
        ASSERT_TRUE(server.start());
    }

    QTemporaryDir data;
    DevServerProcess server{data.path()};
};

// Blocking connections to `port`, as many as asked (the system completes them in its queue
// whether the server takes them in or not); every other one sends half a request head.
std::vector<int> idleSockets(quint16 port, int count)
{
    const QByteArray partHead = "POST /api/v5/users/sign_in.json HTTP/1.1\r\nContent-Len";
    std::vector<int> idle;
    for (int i = 0; i < count; ++i) {
        const int fd = connectBlocking(port, 10000);
        if (fd < 0)
            break;
        if (i % 2 == 1)
            ::send(fd, partHead.constData(), size_t(partHead.size()), MSG_NOSIGNAL);
        idle.push_back(fd);
    }
    return idle;
}

TEST_F(DevServerLimitsTest, AFloodOfIdleSocketsPastEveryPlaceAndTheLineKeepsNoLaterClientFromItsAnswer)
{
    // Limits small enough that a flood any machine grants goes far past them: 64 places, as many
    // in line, the rest in the system's queue. How long the later client waits is measured by
    // bench_devserver_under_attack, with the server's own limits.
    server.kill();
    server.setOptions({QStringLiteral("--max-connections"), QStringLiteral("64"), QStringLiteral("--pressed-window"),
                       QStringLiteral("300")});
    ASSERT_TRUE(server.start());
    const int flood = int(std::min<rlim_t>(1000, raiseOpenFileLimit(1256) - 256));
    ASSERT_GT(flood, 3 * 64) << "this system allows too few open files";
    const std::vector<int> idle = idleSockets(server.port(), flood);
    ASSERT_EQ(int(idle.size()), flood);

    const QByteArray answer = askOnce(server.port(), 120000);
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 200 OK")) << answer.toStdString();
    EXPECT_TRUE(answer.contains("\"code\":20000")) << answer.toStdString();
    for (const int fd : idle)
        ::close(fd);
}

TEST_F(DevServerLimitsTest, OutOfFileDescriptorsANewcomerWaitsAndIsAnsweredOnceOneIsFree)
{
#ifdef QUENVAR_TEST_UNDER_ASAN
    GTEST_SKIP() << "the sanitizers' own checks open descriptors (a pipe to test memory): a server built with them "
                    "cannot run out of them";
#endif
    server.kill();
    server.setOpenFileLimit(64);
    ASSERT_TRUE(server.start());
    std::vector<int> idle = idleSockets(server.port(), 200);
    ASSERT_EQ(idle.size(), 200u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.log().contains(QStringLiteral("no file descriptor left")); }, 60000))
        << server.log().toStdString();

    // The newcomer waits in the system's queue (the server's CPU meanwhile is measured by
    // bench_devserver_under_attack); the idle ones leave, and it is taken in.
    QByteArray answer;
    std::thread newcomer([&] { answer = askOnce(server.port(), 120000); });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (const int fd : idle)
        ::close(fd);
    newcomer.join();
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 200 OK")) << answer.toStdString();
    EXPECT_TRUE(answer.contains("\"code\":20000")) << answer.toStdString();
}

TEST_F(DevServerLimitsTest, AHundredMegabyteBodyIsRefusedUnreadWhileOthersAreServed)
{
    const qint64 size = 100LL * 1024 * 1024;
    const qint64 before = residentKilobytes(server.processId());
    std::atomic<bool> headSent{false};
    QByteArray bigAnswer;
    std::thread sender([&] {
        const int fd = connectBlocking(server.port(), 10000);
        if (fd < 0)
            return;
        const QByteArray head = "POST /api/v5/users/sign_up.json HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: "
                                + QByteArray::number(size) + "\r\n\r\nlogin=13800000009&password=";
        ::send(fd, head.constData(), size_t(head.size()), MSG_NOSIGNAL);
        headSent = true;
        const QByteArray chunk(1024 * 1024, 'x');
        for (qint64 sent = 0; sent < size; sent += chunk.size()) {
            if (::send(fd, chunk.constData(), size_t(chunk.size()), MSG_NOSIGNAL) <= 0)
                break;
        }
        bigAnswer = readAll(fd);
        ::close(fd);
    });
    while (!headSent)
        std::this_thread::yield();

    // Answered at all while the body comes; how soon an honest client is served beside such
    // bodies is bench_devserver_under_attack's figure.
    const QByteArray answer = askOnce(server.port(), 60000);
    sender.join();

    EXPECT_TRUE(answer.contains("\"code\":20000")) << answer.toStdString();
    EXPECT_TRUE(bigAnswer.startsWith("HTTP/1.1 413 ")) << bigAnswer.left(200).toStdString();
    EXPECT_TRUE(bigAnswer.contains("\"code\":40002")) << bigAnswer.left(400).toStdString();
    const qint64 after = residentKilobytes(server.processId());
#ifndef QUENVAR_TEST_UNDER_ASAN
    EXPECT_LT(after - before, 20 * 1024) << "kB before " << before << ", after " << after;
#endif
    EXPECT_FALSE(server.log().contains(QStringLiteral("new account"))) << "nothing of the body was taken";
}

} // namespace
