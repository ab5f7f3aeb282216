#include "platform/ble/UnavailableBleCentral.h"

#include "platform/ble/BlePeripheral.h"

#include <QPointer>
#include <QTimer>

UnavailableBleCentral::UnavailableBleCentral(const QString& reason, QObject* parent)
    : BleCentral(parent), m_reason(reason)
{
    QTimer::singleShot(0, this, [this] {
        m_state = BleCentralState::Unsupported;
        emit stateChanged(m_state);
    });
}

void UnavailableBleCentral::connectPeripheral(BlePeripheral* peripheral)
{
    // Signals come after the call returns, as from any central.
    QTimer::singleShot(0, this, [this, peripheral = QPointer<BlePeripheral>(peripheral)] {
        if (peripheral)
            emit peripheralFailedToConnect(peripheral, QStringLiteral("Bluetooth is unavailable: ") + m_reason);
    });
}
