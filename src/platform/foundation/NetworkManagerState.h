#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <optional>

class QSocketNotifier;
struct DBusConnection;
struct DBusMessage;

// Whether NetworkManager, asked over D-Bus, says the network can be reached, and each change it
// announces. Asks once on construction; a bus without NetworkManager gives no answer. Talks to
// the bus through libdbus on the thread it lives on: Qt D-Bus would start a thread of its own and
// page in its machinery for one question and one signal.
class NetworkManagerState : public QObject
{
    Q_OBJECT
public:
    // The system bus when no address is given.
    explicit NetworkManagerState(const QString& busAddress = QString(), QObject* parent = nullptr);
    ~NetworkManagerState() override;

    // None until NetworkManager has answered.
    std::optional<bool> reachable() const { return m_reachable; }

    // NetworkManager's overall state (NMState) as reachable or not: asleep (networking turned
    // off), disconnected and disconnecting are not; unknown, connecting and any connection are.
    static bool reachableInState(uint state);

signals:
    // A change NetworkManager announced; before its first answer the network counts as reachable.
    void reachabilityChanged(bool reachable);

private:
    // Sends the call, gives it up, and waits for the answer: null when none came.
    DBusMessage* callAndWait(DBusMessage* call);
    void askState();
    QByteArray askOwner();
    bool sentByNetworkManager(DBusMessage* message);
    void readBus();
    void stateChanged(uint state);
    void closeBus();

    DBusConnection* m_connection = nullptr;
    QSocketNotifier* m_notifier = nullptr;
    std::optional<bool> m_reachable;
    QByteArray m_owner;  // NetworkManager's unique name on the bus, as last learnt
};
