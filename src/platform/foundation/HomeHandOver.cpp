#include "platform/foundation/HomeHandOver.h"

#include "platform/foundation/FoundationLog.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSocketNotifier>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>


namespace {

const char kShown[] = "shown\n";

// An abstract name (a leading zero byte): nothing in the file system, gone with the listener.
socklen_t addressOf(const QString& home, sockaddr_un& address)
{
    QString path = QFileInfo(home).canonicalFilePath();
    if (path.isEmpty())
        path = QFileInfo(home).absoluteFilePath();
    const QByteArray name = "quenvar-home-"
                            + QCryptographicHash::hash(QFile::encodeName(path), QCryptographicHash::Sha256).toHex().left(40);
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.constData(), size_t(name.size()));
    return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

bool peerOf(int fd, ucred& peer)
{
    socklen_t length = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && length == sizeof peer;
}

QString reason(const char* what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

HomeHandOver::HomeHandOver(int fd, QObject* parent) : QObject(parent), m_fd(fd) {}

HomeHandOver::~HomeHandOver()
{
    stop();
}

HomeHandOver* HomeHandOver::listen(const QString& home, QString* error)
{
    sockaddr_un address;
    const socklen_t length = addressOf(home, address);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        if (error)
            *error = reason("cannot make the socket");
        return nullptr;
    }
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 || ::listen(fd, 8) != 0) {
        if (error)
            *error = reason("cannot listen for later starts");
        ::close(fd);
        return nullptr;
    }
    return new HomeHandOver(fd);
}

void HomeHandOver::serve(std::function<void()> bringUp)
{
    if (m_fd < 0 || m_notifier)
        return;
    m_bringUp = std::move(bringUp);
    m_notifier = new QSocketNotifier(qintptr(m_fd), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { accept(); });
    // What came before the notifier waits in the queue.
    accept();
}

void HomeHandOver::stop()
{
    if (m_fd < 0)
        return;
    delete m_notifier;
    m_notifier = nullptr;
    // Starts still queued are refused: they say so and end.
    ::close(m_fd);
    m_fd = -1;
}

void HomeHandOver::accept()
{
    while (m_fd >= 0) {
        const int connection = ::accept4(m_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (connection < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return;
        }
        ucred peer{};
        if (!peerOf(connection, peer) || peer.uid != ::getuid()) {
            qCWarning(lcFoundation) << "refused a start of another user";
            ::close(connection);
            continue;
        }
        qCInfo(lcFoundation) << "bringing the window up for the start of process" << peer.pid;
        if (m_bringUp)
            m_bringUp();
        // A few bytes into an empty socket: they fit at once.
        if (::send(connection, kShown, sizeof kShown - 1, MSG_NOSIGNAL) != ssize_t(sizeof kShown - 1))
            qCInfo(lcFoundation) << "the later start left before its answer";
        ::close(connection);
    }
}

bool HomeHandOver::askToBringUp(const QString& home, qint64 holder, int milliseconds, QString* why)
{
    const QDeadlineTimer deadline(milliseconds);
    sockaddr_un address;
    const socklen_t length = addressOf(home, address);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *why = reason("cannot make the socket");
        return false;
    }
    const auto fail = [fd, why](const QString& text) {
        *why = text;
        ::close(fd);
        return false;
    };
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0)
        return fail(reason("it does not listen"));
    // Anyone may take an abstract name: only the run that holds the home is asked.
    ucred peer{};
    if (!peerOf(fd, peer) || peer.uid != ::getuid() || (holder > 0 && peer.pid != holder))
        return fail(QStringLiteral("another process listens in its place"));
    QByteArray answer;
    while (!answer.endsWith('\n') && answer.size() < 64) {
        pollfd wait{fd, POLLIN, 0};
        const int remaining = int(deadline.remainingTime());
        if (remaining == 0)
            return fail(QStringLiteral("no answer within %1 s").arg(milliseconds / 1000));
        const int ready = ::poll(&wait, 1, remaining);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return fail(reason("cannot wait for its answer"));
        if (ready == 0)
            continue;
        char buffer[32];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(QStringLiteral("it is quitting"));
        answer.append(buffer, n);
    }
    ::close(fd);
    if (answer != QByteArray(kShown)) {
        *why = QStringLiteral("it gave an answer it should not");
        return false;
    }
    return true;
}
