#include "platform/ble/SimulatedBleCentral.h"
#include "platform/ble/SimulatedBlePeripheral.h"
#include "platform/ble/SimulatedScale.h"
#include "scale/rules/QuenvarPeripheral.h"
#include "scale/rules/QuenvarPeripheralDelegate.h"

#include "support/QtPrinters.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class RecordingDelegate : public QuenvarPeripheralDelegate
{
public:
    int didReceiveData(const QStringList& data) override
    {
        received << data;
        return 0;
    }
    int didReceiveName(int name) override { return name; }

    QList<QStringList> received;
};

// A connected simulated scale under the given name, wrapped.
struct Wrapped
{
    explicit Wrapped(const QString& name)
    {
        scale = new SimulatedScale(*SimulatedScaleModel::named("KM72P"));
        scale->setPeripheralName(name);
        SimulatedBlePeripheral* p = central.addScale(scale);
        wrapper = std::make_unique<QuenvarPeripheral>(p, &delegate);
        // Connected after the wrapper, so it is told of the services after the wrapper was.
        servicesFound = std::make_unique<QSignalSpy>(p, &BlePeripheral::servicesDiscovered);
        (void)QTest::qWaitFor([&] { return central.state() == BleCentralState::PoweredOn; }, 20000);
        central.connectPeripheral(p);
        (void)QTest::qWaitFor([&] { return scale->isConnected(); }, 20000);
        wrapper->didConnect();
    }

    // Whether the wrapper went on to the scale's characteristics once its services were found:
    // their discovery, when asked for, is answered before a call queued after the services' turn.
    bool talks()
    {
        if (!QTest::qWaitFor([&] { return !servicesFound->isEmpty(); }, 20000))
            return false;
        bool queuedCallRan = false;
        QTimer::singleShot(0, [&queuedCallRan] { queuedCallRan = true; });
        if (!QTest::qWaitFor([&] { return queuedCallRan; }, 20000))
            return false;
        return wrapper->rxCharacteristic() != nullptr;
    }

    SimulatedBleCentral central;
    SimulatedScale* scale = nullptr;
    RecordingDelegate delegate;
    std::unique_ptr<QuenvarPeripheral> wrapper;
    std::unique_ptr<QSignalSpy> servicesFound;
};

} // namespace

TEST(QuenvarPeripheralTest, OnlyOurScalesGetTheirCharacteristicsDiscovered)
{
    struct Case { const char* name; bool discovered; };
    for (const Case& c : {Case{"KM93P", true}, Case{"Quenvar-KM72P", true}, Case{"QuenvarX", true},
                          Case{"KM93P1", false}, Case{"Other-KM72P", false}}) {
        Wrapped w(QString::fromLatin1(c.name));
        EXPECT_EQ(w.talks(), c.discovered) << c.name;
        EXPECT_EQ(w.scale->isConnected(), true) << c.name << ": stays connected either way";
    }
}

TEST(QuenvarPeripheralTest, RepliesOfBothReplyCharacteristicsReachTheDelegateAsDecimalTexts)
{
    Wrapped w(QStringLiteral("Quenvar-KM72P"));
    ASSERT_TRUE(w.talks());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.wrapper->rxCharacteristicForSave()
                                             && w.wrapper->rxCharacteristicForSave()->isNotifying(); }, 20000));
    QTest::qWait(20);
    w.delegate.received.clear();
    w.scale->sendRaw(QByteArray::fromHex("0aff00"));
    w.scale->sendRaw(QByteArray::fromHex("11"), true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.delegate.received.size() == 2; }, 20000));
    EXPECT_EQ(w.delegate.received.at(0), QStringList({"10", "255", "0"}));
    EXPECT_EQ(w.delegate.received.at(1), QStringList({"17"}));
}

TEST(QuenvarPeripheralTest, WritesGoToTheirCharacteristicOnceAndNeverBeforeDiscovery)
{
    Wrapped w(QStringLiteral("Quenvar-KM72P"));
    w.wrapper->writeString(QStringLiteral("1f05011035"));  // not discovered yet: dropped
    ASSERT_TRUE(w.talks());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.wrapper->txCharacteristicForSave() != nullptr; }, 20000));
    w.wrapper->writeString(QString());
    w.wrapper->writeStringForSave(QStringLiteral("2204153B"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.scale->writes().size() == 2; }, 20000));
    QTest::qWait(10);
    ASSERT_EQ(w.scale->writes().size(), 2);
    EXPECT_EQ(w.scale->writes().at(0).value, QByteArray()) << "an empty command is written like any other";
    EXPECT_EQ(w.scale->writes().at(1).value, QByteArray::fromHex("2204153b"));
    EXPECT_EQ(w.scale->writes().at(1).characteristic, SimulatedScale::storedCommandUuid());
}
