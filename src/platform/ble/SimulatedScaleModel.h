#pragma once

#include "platform/ble/BleTypes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// How a simulated scale model advertises itself and which reply family it speaks.
class SimulatedScaleModel
{
public:
    // Where the scale's address travels in its advertisement.
    enum class AddressForm {
        LocalNameReversed,     // local name "Quenvar" + the address digits, bytes reversed
        DataReversed,          // 10 bytes of data: company id, two status bytes, address reversed
        DataTextReversed,      // company id, "Quenvar", address reversed
        DataTextReversedTail,  // the same followed by three status bytes
        DataInOrder,           // company id, then the address in order
    };

    static std::optional<SimulatedScaleModel> named(const QString& model);
    static QStringList modelNames();

    QString model() const { return m_model; }
    QString peripheralName() const { return m_peripheralName; }
    AddressForm addressForm() const { return m_form; }
    quint8 family() const { return m_family; }
    // The address a scale of this model has unless it is given another.
    QString address() const { return m_address; }

    // The advertisement for a scale with this address ("C8:FD:19:A1:B2:C3").
    BleAdvertisement advertisement(const QString& address) const;

    // The six bytes of a colon-separated address; nothing when it is not one.
    static std::optional<QByteArray> addressBytes(const QString& address);

private:
    SimulatedScaleModel(QString model, QString peripheralName, AddressForm form, quint8 family, QString address);

    QString m_model;
    QString m_peripheralName;
    AddressForm m_form;
    quint8 m_family;
    QString m_address;
};
