#include "ListeningSocket.h"

#include <QSocketNotifier>
#include <QTimer>

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

ListeningSocket::ListeningSocket(Accepted accepted, QObject* parent)
    : QObject(parent), m_accepted(std::move(accepted)), m_retry(new QTimer(this))
{
    m_retry->setSingleShot(true);
    m_retry->setInterval(kRetryMs);
    connect(m_retry, &QTimer::timeout, this, [this] {
        m_outOfDescriptors = false;
        updateNotifier();
    });
}

ListeningSocket::~ListeningSocket()
{
    delete m_notifier;
    if (m_fd >= 0)
        ::close(m_fd);
}

quint16 ListeningSocket::listen(const QHostAddress& address, quint16 port, int backlog)
{
    sockaddr_storage storage{};
    socklen_t length = 0;
    if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        auto* ipv6 = reinterpret_cast<sockaddr_in6*>(&storage);
        ipv6->sin6_family = AF_INET6;
        ipv6->sin6_port = htons(port);
        const Q_IPV6ADDR bytes = address.toIPv6Address();
        std::memcpy(&ipv6->sin6_addr, &bytes, sizeof bytes);
        length = sizeof *ipv6;
    } else {
        auto* ipv4 = reinterpret_cast<sockaddr_in*>(&storage);
        ipv4->sin_family = AF_INET;
        ipv4->sin_port = htons(port);
        ipv4->sin_addr.s_addr = htonl(address.toIPv4Address());
        length = sizeof *ipv4;
    }
    m_fd = ::socket(storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const int on = 1;
    if (m_fd < 0 || ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0
        || ::bind(m_fd, reinterpret_cast<const sockaddr*>(&storage), length) != 0 || ::listen(m_fd, backlog) != 0
        || ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&storage), &length) != 0) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
        return 0;
    }
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ListeningSocket::acceptWaiting);
    updateNotifier();
    return ntohs(storage.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port
                                               : reinterpret_cast<sockaddr_in*>(&storage)->sin_port);
}

void ListeningSocket::setAccepting(bool accepting)
{
    if (accepting == m_accepting)
        return;
    m_accepting = accepting;
    updateNotifier();
}

void ListeningSocket::descriptorFreed()
{
    if (!m_outOfDescriptors)
        return;
    m_outOfDescriptors = false;
    m_retry->stop();
    updateNotifier();
}

bool ListeningSocket::hasWaiting() const
{
    pollfd listening{m_fd, POLLIN, 0};
    return m_fd >= 0 && ::poll(&listening, 1, 0) == 1;
}

void ListeningSocket::acceptWaiting()
{
    // A crowd is taken in over several turns of the event loop, so those already in are served
    // meanwhile; the notifier calls again while anyone waits.
    for (int taken = 0; taken < kAcceptedAtOnce && m_accepting && !m_outOfDescriptors; ++taken) {
        const int descriptor = ::accept4(m_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (descriptor >= 0) {
            // A shortage lasts until newcomers are taken in for a while without one.
            if (m_short && !m_sinceShort.isValid()) {
                m_sinceShort.start();
            } else if (m_short && m_sinceShort.hasExpired(kRetryMs)) {
                m_short = false;
                emit descriptorsAvailable();
            }
            m_accepted(descriptor);
            continue;
        }
        switch (errno) {
        case EINTR:
        case ECONNABORTED:
        case EPROTO:
            continue;  // that newcomer is gone; the next may be there
        case EMFILE:
        case ENFILE:
        case ENOBUFS:
        case ENOMEM:
            ++m_failedForDescriptors;
            m_outOfDescriptors = true;
            m_retry->start();
            m_sinceShort.invalidate();
            if (!m_short) {
                m_short = true;
                emit ranOutOfDescriptors();
            }
            break;
        default:
            break;  // nobody waits (EAGAIN), or nothing to be done about it now
        }
        break;
    }
    updateNotifier();
}

void ListeningSocket::updateNotifier()
{
    if (m_notifier)
        m_notifier->setEnabled(m_accepting && !m_outOfDescriptors);
}
