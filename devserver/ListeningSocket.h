#pragma once

#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>

#include <functional>

class QSocketNotifier;
class QTimer;

// The server's listening TCP socket. It takes newcomers in, in the order the system queued them,
// only while asked to; meanwhile they wait in the system's queue. When the process has no file
// descriptor left it stops asking the system for more (which would fail again at once, for ever)
// and goes on once the server frees one, or, should another part of the process free it, at the
// latest after `kRetryMs`.
class ListeningSocket : public QObject
{
    Q_OBJECT
public:
    // Takes over a connected socket's descriptor.
    using Accepted = std::function<void(qintptr descriptor)>;

    ListeningSocket(Accepted accepted, QObject* parent = nullptr);
    ~ListeningSocket() override;

    // The port listened on, or 0.
    quint16 listen(const QHostAddress& address, quint16 port, int backlog);
    void setAccepting(bool accepting);
    // A descriptor of the server's was closed: newcomers may be taken in again.
    void descriptorFreed();
    bool outOfDescriptors() const { return m_outOfDescriptors; }
    // Whether a newcomer waits in the system's queue.
    bool hasWaiting() const;
    // Failed attempts to take a newcomer in for want of a descriptor, so far.
    qint64 failedForDescriptors() const { return m_failedForDescriptors; }

    static constexpr int kRetryMs = 1000;
    static constexpr int kAcceptedAtOnce = 64;

signals:
    // Newcomers could not be taken in for want of a descriptor; then, they can again.
    void ranOutOfDescriptors();
    void descriptorsAvailable();

private:
    void acceptWaiting();
    void updateNotifier();

    Accepted m_accepted;
    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    QTimer* m_retry;
    bool m_accepting = true;
    bool m_outOfDescriptors = false;
    // From a failed attempt until newcomers have been taken in for `kRetryMs` without one.
    bool m_short = false;
    QElapsedTimer m_sinceShort;  // since the first newcomer taken in after the last failure
    qint64 m_failedForDescriptors = 0;
};
