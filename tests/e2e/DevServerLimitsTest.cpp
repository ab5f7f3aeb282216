// The real dev server program under a flood of idle connections and a huge body: others are
// still answered at once, and the body is refused without being kept.
#include "DevServerProcess.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

// The address sanitizer keeps freed memory back for a while, so a server built with it grows by
// what it merely passed through: its size says nothing there.
#if defined(__SANITIZE_ADDRESS__)
#define QUENVAR_TEST_UNDER_ASAN
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUENVAR_TEST_UNDER_ASAN
#endif
#endif

namespace {

constexpr int kIdleSockets = 21000;
constexpr qint64 kServedWithinMs = 1000;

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

// Waits, bounded, until no connection to `port` is still being set up or waiting to be accepted
// (the listener's lines in /proc/net/tcp: state 03 half-open, state 0A with its accept queue).
bool waitForAcceptQueue(quint16 port, int timeoutMs)
{
    const QByteArray local = ":" + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < timeoutMs) {
        QFile table(QStringLiteral("/proc/net/tcp"));
        if (!table.open(QIODevice::ReadOnly))
            return false;
        qint64 pending = 0;
        for (const QByteArray& line : table.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() < 5 || !fields.at(1).endsWith(local))
                continue;
            if (fields.at(3) == "03")
                ++pending;
            else if (fields.at(3) == "0A")
                pending += fields.at(4).split(':').value(1).toLongLong(nullptr, 16);
        }
        if (pending == 0)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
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

TEST_F(DevServerLimitsTest, TwentyOneThousandIdleSocketsKeepNoOtherClientWaiting)
{
    // Past this process's open-file limit, sockets the server has already turned away or closed
    // are let go: to the server they are gone either way.
    const int held = int(std::min<rlim_t>(kIdleSockets, raiseOpenFileLimit(kIdleSockets + 256) - 256));
    ASSERT_GT(held, 1000);

    // Connections that never finish a request: half say nothing, half stop inside the head.
    std::vector<int> idle;
    const sockaddr_in address = loopback(server.port());
    int opened = 0;
    QElapsedTimer opening;
    opening.start();
    while (opened < kIdleSockets && opening.elapsed() < 30000) {
        // Each batch waits for the server to have taken the batch before last (a full server
        // turns newcomers away or lets quiet connections go), so the listener's queue never
        // overflows, which would hold a connection back a whole second.
        if (idle.size() >= 1000) {
            pollfd taken{idle[idle.size() - 1000], POLLIN, 0};
            ::poll(&taken, 1, 2000);
        }
        if (int(idle.size()) + 500 > held) {
            // Turned away (a 503) or closed: readable either way.
            const auto closedByServer = [](int fd) {
                pollfd p{fd, POLLIN, 0};
                const bool gone = ::poll(&p, 1, 0) == 1;
                if (gone)
                    ::close(fd);
                return gone;
            };
            idle.erase(std::remove_if(idle.begin(), idle.end() - 1000, closedByServer), idle.end() - 1000);
        }
        for (int i = 0; i < 500 && opened < kIdleSockets; ++i, ++opened) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            ASSERT_GE(fd, 0) << "socket " << opened;
            // Each from a source address and port of its own: past half the ephemeral ports the
            // kernel's search for a free one costs a millisecond a connection.
            const int on = 1;
            setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
            sockaddr_in source = loopback(quint16(41000 + opened / 200));
            source.sin_addr.s_addr = htonl(0x7f000001u | (1u + quint32(opened) % 200u) << 8);
            ::bind(fd, reinterpret_cast<const sockaddr*>(&source), sizeof source);
            ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
            idle.push_back(fd);
        }
    }
    ASSERT_EQ(opened, kIdleSockets);
    const QByteArray partHead = "POST /api/v5/users/sign_in.json HTTP/1.1\r\nContent-Len";
    for (size_t i = 0; i < idle.size(); i += 2)
        ::send(idle[i], partHead.constData(), size_t(partHead.size()), MSG_NOSIGNAL);
    // The measure is of a client arriving after the flood, not of the flood's own queue.
    EXPECT_TRUE(waitForAcceptQueue(server.port(), 20000));

    QElapsedTimer served;
    served.start();
    const QByteArray answer = askOnce(server.port(), 10000);
    const qint64 took = served.elapsed();
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 200 OK")) << answer.toStdString();
    EXPECT_TRUE(answer.contains("\"code\":20000")) << answer.toStdString();
    EXPECT_LT(took, kServedWithinMs) << "after " << opened << " idle connections";

    for (const int fd : idle)
        ::close(fd);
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

    QElapsedTimer served;
    served.start();
    const QByteArray answer = askOnce(server.port(), 10000);
    const qint64 took = served.elapsed();
    sender.join();

    EXPECT_TRUE(answer.contains("\"code\":20000")) << answer.toStdString();
    EXPECT_LT(took, kServedWithinMs);
    EXPECT_TRUE(bigAnswer.startsWith("HTTP/1.1 413 ")) << bigAnswer.left(200).toStdString();
    EXPECT_TRUE(bigAnswer.contains("\"code\":40002")) << bigAnswer.left(400).toStdString();
    const qint64 after = residentKilobytes(server.processId());
#ifndef QUENVAR_TEST_UNDER_ASAN
    EXPECT_LT(after - before, 20 * 1024) << "kB before " << before << ", after " << after;
#endif
    EXPECT_FALSE(server.log().contains(QStringLiteral("new account"))) << "nothing of the body was taken";
}

} // namespace
