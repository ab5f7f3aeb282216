#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class QDBusMessage;

// This program's own discovery session on an adapter, as BlueZ keeps one per client: asked for
// with StartDiscovery, ended with StopDiscovery. Qt's agent makes the same calls on the same bus
// connection without waiting for their answers, and BlueZ answers both only once the controller
// has done them, refusing the client's next call meanwhile ("InProgress"): a stop sent while a
// start still waits would leave the discovery running, a start sent while a stop waits would
// leave none.
//
// So one call of the session is on its way at a time, and the last wish is sent once it is
// answered. A stop refused for a call that waits is sent again once BlueZ has answered that one
// (the adapter's Discovering changes), or a moment later where nothing tells; a few times at
// most. A start refused so has nothing to do: a start refused is one running or on its way,
// as every stop of this program is answered before it.
class BluezDiscoverySession : public QObject
{
    Q_OBJECT
public:
    explicit BluezDiscoverySession(QObject* parent = nullptr);

    // The session is wanted or not on the adapter at `adapterPath`.
    void start(const QString& adapterPath);
    void stop(const QString& adapterPath);
    // The adapter's Discovering property changed: a call that waited for the controller has
    // been answered.
    void discoveringChanged();
    // The daemon went, and every call waiting with it: nothing is sent again.
    void forget();

private:
    void want(bool discovering, const QString& adapterPath);
    void send();
    void answered(const QDBusMessage& reply, bool starting);
    void sendAgain();

    QString m_adapter;
    bool m_wanted = false;
    bool m_onItsWay = false;       // a call of the session awaits its answer
    bool m_changedMeanwhile = false;
    bool m_waitingForBluez = false;  // a refused stop waits for BlueZ to answer the other call
    int m_refusals = 0;              // of the stop wanted now
    QTimer m_retry;
};
