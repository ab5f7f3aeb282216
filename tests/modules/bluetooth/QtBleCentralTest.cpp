#include "modules/bluetooth/QtBleCentral.h"

#include "support/QtPrinters.h"

#include <QBluetoothLocalDevice>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

TEST(QtBleCentralTest, RebuildsRawManufacturerDataAndFillsBothNames)
{
    QBluetoothDeviceInfo info(QBluetoothAddress(QStringLiteral("C8:FD:19:A1:B2:C3")), QStringLiteral("Quenvar-KM86W"), 0);
    info.setCoreConfigurations(QBluetoothDeviceInfo::LowEnergyCoreConfiguration);
    info.setManufacturerData(0x12AB, QByteArray::fromHex("0001c3b2a119fdc8"));
    info.setServiceUuids({QBluetoothUuid(quint16(0xFFE0))});

    EXPECT_EQ(QtBleCentral::rawManufacturerData(info).toHex(), QByteArray("ab120001c3b2a119fdc8"));
    const BleAdvertisement ad = QtBleCentral::advertisementOf(info);
    EXPECT_EQ(ad.localName, QStringLiteral("Quenvar-KM86W"));
    EXPECT_EQ(ad.manufacturerData->size(), 10);
    EXPECT_EQ(ad.serviceUuids, QList<QBluetoothUuid>{QBluetoothUuid(quint16(0xFFE0))});

    QBluetoothDeviceInfo bare(QBluetoothAddress(QStringLiteral("C8:FD:19:A1:B2:C3")), QString(), 0);
    const BleAdvertisement none = QtBleCentral::advertisementOf(bare);
    EXPECT_FALSE(none.localName);
    EXPECT_FALSE(none.manufacturerData);
}

TEST(QtBleCentralTest, WithoutAnAdapterBluetoothIsUnsupportedAndScanningDoesNothing)
{
    if (QBluetoothLocalDevice().isValid())
        GTEST_SKIP() << "this machine has a Bluetooth adapter";
    QtBleCentral central;
    QSignalSpy states(&central, &BleCentral::stateChanged);
    EXPECT_EQ(central.state(), BleCentralState::Unknown);
    ASSERT_TRUE(states.wait(20000));
    EXPECT_EQ(central.state(), BleCentralState::Unsupported);
    central.scanForPeripherals({QBluetoothUuid(quint16(0xFFE0))}, true);
    QTest::qWait(50);
    EXPECT_FALSE(central.isScanning());
}
