#include "platform/foundation/NetworkManagerState.h"

#include <QSocketNotifier>

#include <dbus/dbus.h>

namespace {
const char* const kService = "org.freedesktop.NetworkManager";
const char* const kPath = "/org/freedesktop/NetworkManager";
const char* const kInterface = "org.freedesktop.NetworkManager";
const char* const kStateChangedRule = "type='signal',sender='org.freedesktop.NetworkManager',"
                                      "path='/org/freedesktop/NetworkManager',"
                                      "interface='org.freedesktop.NetworkManager',member='StateChanged'";
// A local round trip; a hung bus must not hold the window up for long.
constexpr int kReplyTimeoutMs = 500;

enum NetworkManagerStates : uint {
    Asleep = 10,
    Disconnected = 20,
    Disconnecting = 30,
};

DBusConnection* openBus(const QString& address)
{
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* connection = address.isEmpty()
                                     ? dbus_bus_get_private(DBUS_BUS_SYSTEM, &error)
                                     : dbus_connection_open_private(address.toUtf8().constData(), &error);
    if (connection && !address.isEmpty() && !dbus_bus_register(connection, &error)) {
        dbus_connection_close(connection);
        dbus_connection_unref(connection);
        connection = nullptr;
    }
    dbus_error_free(&error);
    // A bus that goes away ends the listening, not the app.
    if (connection)
        dbus_connection_set_exit_on_disconnect(connection, FALSE);
    return connection;
}

// The uint inside the variant a Properties.Get answers with.
std::optional<uint> stateIn(DBusMessage* reply)
{
    DBusMessageIter arguments;
    if (dbus_message_get_type(reply) != DBUS_MESSAGE_TYPE_METHOD_RETURN || !dbus_message_iter_init(reply, &arguments)
        || dbus_message_iter_get_arg_type(&arguments) != DBUS_TYPE_VARIANT)
        return std::nullopt;
    DBusMessageIter variant;
    dbus_message_iter_recurse(&arguments, &variant);
    if (dbus_message_iter_get_arg_type(&variant) != DBUS_TYPE_UINT32)
        return std::nullopt;
    dbus_uint32_t state = 0;
    dbus_message_iter_get_basic(&variant, &state);
    return uint(state);
}
} // namespace

NetworkManagerState::NetworkManagerState(const QString& busAddress, QObject* parent)
    : QObject(parent), m_connection(openBus(busAddress))
{
    if (!m_connection)
        return;
    // Listening before asking, so a change between the two is not missed. Sent without waiting:
    // the question below goes after it.
    dbus_bus_add_match(m_connection, kStateChangedRule, nullptr);
    askState();
    int socket = -1;
    if (!dbus_connection_get_unix_fd(m_connection, &socket)) {
        closeBus();
        return;
    }
    m_notifier = new QSocketNotifier(qintptr(socket), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &NetworkManagerState::readBus);
    // An announcement that came in while the question waited is already read off the socket.
    QMetaObject::invokeMethod(this, &NetworkManagerState::readBus, Qt::QueuedConnection);
}

NetworkManagerState::~NetworkManagerState()
{
    closeBus();
}

DBusMessage* NetworkManagerState::callAndWait(DBusMessage* call)
{
    DBusError error;
    dbus_error_init(&error);
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(m_connection, call, kReplyTimeoutMs, &error);
    dbus_message_unref(call);
    dbus_error_free(&error);
    return reply;
}

void NetworkManagerState::askState()
{
    DBusMessage* get = dbus_message_new_method_call(kService, kPath, "org.freedesktop.DBus.Properties", "Get");
    if (!get)
        return;
    const char* interface = kInterface;
    const char* property = "State";
    dbus_message_append_args(get, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &property, DBUS_TYPE_INVALID);
    // A machine without NetworkManager running answers at once; none is started for us.
    dbus_message_set_auto_start(get, FALSE);
    DBusMessage* reply = callAndWait(get);
    if (!reply)
        return;
    if (const std::optional<uint> state = stateIn(reply)) {
        m_reachable = reachableInState(*state);
        m_owner = dbus_message_get_sender(reply);
    }
    dbus_message_unref(reply);
}

QByteArray NetworkManagerState::askOwner()
{
    DBusMessage* ask = dbus_message_new_method_call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                    "org.freedesktop.DBus", "GetNameOwner");
    if (!ask)
        return QByteArray();
    const char* name = kService;
    dbus_message_append_args(ask, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID);
    DBusMessage* reply = callAndWait(ask);
    if (!reply)
        return QByteArray();
    const char* owner = nullptr;
    QByteArray result;
    if (dbus_message_get_args(reply, nullptr, DBUS_TYPE_STRING, &owner, DBUS_TYPE_INVALID))
        result = owner;
    dbus_message_unref(reply);
    return result;
}

bool NetworkManagerState::sentByNetworkManager(DBusMessage* message)
{
    // Any peer on the bus may send a signal straight to us: only NetworkManager's own count.
    const char* sender = dbus_message_get_sender(message);
    if (!sender)
        return false;
    // NetworkManager may have started, or started again, since it last spoke.
    if (m_owner != sender)
        m_owner = askOwner();
    return m_owner == sender;
}

void NetworkManagerState::readBus()
{
    if (!m_connection)
        return;
    // What the socket holds, without waiting; false once the bus has gone.
    const bool connected = dbus_connection_read_write(m_connection, 0);
    while (DBusMessage* message = dbus_connection_pop_message(m_connection)) {
        dbus_uint32_t state = 0;
        if (dbus_message_is_signal(message, kInterface, "StateChanged") && dbus_message_has_path(message, kPath)
            && sentByNetworkManager(message) && dbus_message_get_args(message, nullptr, DBUS_TYPE_UINT32, &state, DBUS_TYPE_INVALID))
            stateChanged(uint(state));
        dbus_message_unref(message);
    }
    if (!connected)
        closeBus();
}

void NetworkManagerState::closeBus()
{
    delete m_notifier;
    m_notifier = nullptr;
    if (!m_connection)
        return;
    dbus_connection_close(m_connection);
    dbus_connection_unref(m_connection);
    m_connection = nullptr;
}

bool NetworkManagerState::reachableInState(uint state)
{
    return state != Asleep && state != Disconnected && state != Disconnecting;
}

void NetworkManagerState::stateChanged(uint state)
{
    const bool now = reachableInState(state);
    // Before any answer the network counts as reachable, so only losing it is news then.
    const bool before = m_reachable.value_or(true);
    m_reachable = now;
    if (now != before)
        emit reachabilityChanged(now);
}
