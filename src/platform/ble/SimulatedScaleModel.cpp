#include "platform/ble/SimulatedScaleModel.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// The Bluetooth SIG's id reserved for tests; the scales put their own data behind it.
const QByteArray kCompanyId = QByteArray::fromHex("ffff");
const QByteArray kStatusBytes = QByteArray::fromHex("0001");
const QByteArray kTailBytes = QByteArray::fromHex("a50001");
const QString kPrefix = QStringLiteral("Quenvar");

QByteArray reversed(QByteArray bytes)
{
    std::reverse(bytes.begin(), bytes.end());
    return bytes;
}

} // namespace

SimulatedScaleModel::SimulatedScaleModel(QString model, QString peripheralName, AddressForm form,
                                         quint8 family, QString address)
    : m_model(std::move(model)), m_peripheralName(std::move(peripheralName)), m_form(form), m_family(family),
      m_address(std::move(address))
{
}

std::optional<SimulatedScaleModel> SimulatedScaleModel::named(const QString& model)
{
    using F = AddressForm;
    // Models whose reply family the scales do not fix take the family of their nearest sibling.
    // Each model is a scale of its own, with an address of its own: a home that bound one model
    // does not take another for it.
    static const SimulatedScaleModel models[] = {
        {"KM72P", "Quenvar-KM72P", F::DataReversed, 0x01, "C8:FD:19:A1:72:50"},
        {"KM72P1", "Quenvar-KM72P1", F::DataReversed, 0x01, "C8:FD:19:A1:72:51"},
        {"KM72", "Quenvar-KM72", F::LocalNameReversed, 0x11, "C8:FD:19:A1:72:00"},
        {"KM74", "Quenvar-KM74", F::DataReversed, 0x11, "C8:FD:19:A1:74:00"},
        {"KM86R", "Quenvar-KM86R", F::LocalNameReversed, 0x01, "C8:FD:19:A1:86:01"},
        {"KM93R", "Quenvar-KM93R", F::DataTextReversed, 0x20, "C8:FD:19:A1:93:01"},
        {"KM86S", "Quenvar-KM86S", F::DataTextReversedTail, 0x12, "C8:FD:19:A1:B2:C3"},
        {"KM86T", "Quenvar-KM86T", F::DataTextReversedTail, 0x12, "C8:FD:19:A1:86:02"},
        {"KM86U", "Quenvar-KM86U", F::DataTextReversedTail, 0x12, "C8:FD:19:A1:86:03"},
        {"KM93P", "KM93P", F::DataInOrder, 0x21, "C8:FD:19:A1:93:02"},
        {"KM86V", "Quenvar-KM86V", F::DataReversed, 0x16, "C8:FD:19:A1:86:04"},
        {"KM86W", "Quenvar-KM86W", F::DataReversed, 0x15, "C8:FD:19:A1:86:05"},
    };
    for (const SimulatedScaleModel& m : models) {
        if (m.m_model.compare(model, Qt::CaseInsensitive) == 0)
            return m;
    }
    return std::nullopt;
}

QStringList SimulatedScaleModel::modelNames()
{
    return {"KM72P", "KM72P1", "KM72", "KM74", "KM86R", "KM93R", "KM86S",
            "KM86T", "KM86U", "KM93P", "KM86V", "KM86W"};
}

std::optional<QByteArray> SimulatedScaleModel::addressBytes(const QString& address)
{
    static const QRegularExpression form(QStringLiteral("^([0-9A-Fa-f]{2})(:[0-9A-Fa-f]{2}){5}$"));
    if (!form.match(address).hasMatch())
        return std::nullopt;
    return QByteArray::fromHex(address.toLatin1().replace(':', QByteArray()));
}

BleAdvertisement SimulatedScaleModel::advertisement(const QString& address) const
{
    const QByteArray bytes = addressBytes(address).value_or(QByteArray(6, '\0'));
    BleAdvertisement ad;
    ad.serviceUuids = {QBluetoothUuid(quint16(0xFFE0))};
    ad.localName = m_peripheralName;
    switch (m_form) {
    case AddressForm::LocalNameReversed:
        ad.localName = kPrefix + QString::fromLatin1(reversed(bytes).toHex().toUpper());
        break;
    case AddressForm::DataReversed:
        ad.manufacturerData = kCompanyId + kStatusBytes + reversed(bytes);
        break;
    case AddressForm::DataTextReversed:
        ad.manufacturerData = kCompanyId + kPrefix.toLatin1() + reversed(bytes);
        break;
    case AddressForm::DataTextReversedTail:
        ad.manufacturerData = kCompanyId + kPrefix.toLatin1() + reversed(bytes) + kTailBytes;
        break;
    case AddressForm::DataInOrder:
        ad.manufacturerData = kCompanyId + bytes;
        break;
    }
    return ad;
}
