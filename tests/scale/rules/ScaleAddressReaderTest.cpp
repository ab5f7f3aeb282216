#include "scale/rules/ScaleAddressReader.h"

#include "platform/ble/SimulatedScaleModel.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {
QString addressOf(const QString& name, const BleAdvertisement& ad)
{
    return ScaleAddressReader::address(name, ad.localName, ad.manufacturerData);
}
} // namespace

TEST(ScaleAddressReaderTest, EveryModelGivesItsAddressFromItsOwnAdvertisement)
{
    const QString address = QStringLiteral("0C:B2:B7:12:34:5A");
    for (const QString& model : SimulatedScaleModel::modelNames()) {
        const SimulatedScaleModel m = *SimulatedScaleModel::named(model);
        EXPECT_EQ(addressOf(m.peripheralName(), m.advertisement(address)), address) << model.toStdString();
    }
}

TEST(ScaleAddressReaderTest, AdvertisementsWithoutAUsableAddressAreIgnored)
{
    struct Case
    {
        const char* what;
        const char* name;
        std::optional<QString> localName;
        std::optional<QByteArray> data;
    };
    const QByteArray km93r = QByteArray::fromHex("ffff") + "Quenvar" + QByteArray::fromHex("5a3412b7b20c");
    const Case cases[] = {
        {"no local name", "Quenvar-KM93R", std::nullopt, km93r},
        {"no local name, name form", "Quenvar-KM86R", std::nullopt, std::nullopt},
        {"KM93R data shorter than six address bytes", "Quenvar-KM93R", "Quenvar-KM93R", QByteArray::fromHex("ffff5a3412b7b2")},
        {"KM86S data without room for its tail", "Quenvar-KM86S", "Quenvar-KM86S", km93r.left(10)},
        {"KM86S data whose text is not ours", "Quenvar-KM86S", "Quenvar-KM86S",
         QByteArray::fromHex("ffff") + "Quenbar" + QByteArray::fromHex("5a3412b7b20ca50001")},
        {"KM93P without data", "KM93P", "KM93P", std::nullopt},
        {"KM93P data of an odd length", "KM93P", "KM93P", QByteArray::fromHex("ffff5a3412b7b2")},
        {"KM86W data of 9 bytes", "Quenvar-KM86W", "Quenvar-KM86W", QByteArray::fromHex("ffff00015a3412b7b2")},
        {"empty local name", "Quenvar-KM86R", QString(), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScaleAddressReader::address(QString::fromLatin1(c.name), c.localName, c.data), QString()) << c.what;
}

TEST(ScaleAddressReaderTest, Km93rAddressComesFromTheSixBytesWhateverTheTextBefore)
{
    const QByteArray data = QByteArray::fromHex("ffff") + "QuenvarXY" + QByteArray::fromHex("5a3412b7b20c");
    EXPECT_EQ(ScaleAddressReader::address("Quenvar-KM93R", QStringLiteral("Quenvar-KM93R"), data),
              QStringLiteral("0C:B2:B7:12:34:5A"));
}

TEST(ScaleAddressReaderTest, NumberedNamesReadTheDataNotTheExactNamePath)
{
    // "Quenvar-KM86S2" is a KM86S by its prefix, but its address is in the last six data bytes.
    const QByteArray data = QByteArray::fromHex("ffff00015a3412b7b20c");
    EXPECT_EQ(ScaleAddressReader::address("Quenvar-KM86S2", QStringLiteral("Quenvar-KM86S2"), data),
              QStringLiteral("0C:B2:B7:12:34:5A"));
    // The family names never take that path, even though they end in a digit.
    EXPECT_EQ(ScaleAddressReader::address("Quenvar-KM86", QStringLiteral("Quenvar-KM86"), data),
              QStringLiteral("QUENVAR-KM86"));
    // A local name that differs from the name carries the address itself.
    EXPECT_EQ(ScaleAddressReader::address("Quenvar-KM74", QStringLiteral("Quenvar5a3412b7b20c"), data),
              QStringLiteral("0C:B2:B7:12:34:5A"));
}
