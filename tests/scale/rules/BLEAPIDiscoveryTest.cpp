#include "ScaleLinkFixture.h"

#include "platform/ble/SimulatedScaleModel.h"
#include "scale/rules/CommonHelpScale.h"
#include "scale/rules/ScaleModelTable.h"

#include "platform/foundation/NullMarker.h"
#include "store/QuenvarUserDefault.h"

#include "support/QtPrinters.h"

namespace {

class BLEAPIDiscoveryTest : public ScaleLinkFixture
{
protected:
    // Advertises every scale once and lets the link act on it.
    void advertise()
    {
        central->advertiseNow();
        QTest::qWait(10);
    }

    QVariantMap entry(int index) const { return boundScales().value(index).toMap(); }
};

const QString kOther = QStringLiteral("11:22:33:44:55:66");

} // namespace

TEST_F(BLEAPIDiscoveryTest, BindPageSeesEveryScaleAndNothingConnects)
{
    SimulatedScale* chosen = addScale("KM86W");
    addScale("KM93R", kOther)->setRssi(-71);
    bind(chosen->address(), "10");
    choose(chosen->address());
    link->setBleDelegateForBindDevice(listener.get());
    startScanning();
    listener->calls.clear();

    advertise();
    advertise();
    EXPECT_EQ(listener->calls, QStringList({"bindDevice", "bindDevice", "bindDevice", "bindDevice"}));
    EXPECT_EQ(listener->foundScales.value(0).toMap(),
              QVariantMap({{"mac", chosen->address()}, {"scale_type", "10"}, {"distance", -58}}));
    EXPECT_EQ(listener->foundScales.value(1).toMap(),
              QVariantMap({{"mac", kOther}, {"scale_type", "3"}, {"distance", -71}}));
    EXPECT_EQ(central->connectRequests(), 0);
    EXPECT_EQ(link->state(), 1);
}

TEST_F(BLEAPIDiscoveryTest, EveryModelIsReportedWithItsAddressAndType)
{
    link->setBleDelegateForBindDevice(listener.get());
    for (const QString& model : SimulatedScaleModel::modelNames()) {
        SimulatedScale* scale = addScale(model, QStringLiteral("0C:B2:B7:12:34:5A"));
        startScanning();
        listener->foundScales.clear();
        advertise();
        ASSERT_EQ(listener->foundScales.size(), 1) << model.toStdString();
        const QVariantMap found = listener->foundScales.first().toMap();
        EXPECT_EQ(found["mac"], QStringLiteral("0C:B2:B7:12:34:5A")) << model.toStdString();
        EXPECT_EQ(found["scale_type"],
                  CommonHelp::getScaleTypeForServer(ScaleModelTable::recognise(scale->peripheralName()).modelCode))
            << model.toStdString();
        central->setInRange(scale, false);
    }
}

TEST_F(BLEAPIDiscoveryTest, UnknownModelsAreReportedAsTypeMinusTwo)
{
    SimulatedScale* scale = addScale("KM72");
    scale->setPeripheralName(QStringLiteral("Quenvar-KM99"));
    link->setBleDelegateForBindDevice(listener.get());
    startScanning();
    advertise();
    ASSERT_EQ(listener->foundScales.size(), 1);
    EXPECT_EQ(listener->foundScales.first().toMap()["scale_type"], QStringLiteral("-2"));
}

TEST_F(BLEAPIDiscoveryTest, ReportsThatCannotBeUsedAreIgnored)
{
    SimulatedScale* foreign = addScale("KM93P");
    foreign->setPeripheralName(QStringLiteral("KM93P1"));
    SimulatedScale* noLocalName = addScale("KM86W", kOther);
    BleAdvertisement withoutName;
    withoutName.serviceUuids = noLocalName->advertisement().serviceUuids;
    withoutName.manufacturerData = noLocalName->advertisement().manufacturerData;
    noLocalName->setAdvertisementOverride(withoutName);
    link->setBleDelegateForBindDevice(listener.get());
    startScanning();
    advertise();
    EXPECT_TRUE(listener->foundScales.isEmpty());

    // A signed-in user without a birthday makes the link ignore every scale.
    central->setInRange(foreign, false);
    noLocalName->setAdvertisementOverride(std::nullopt);
    users->current->insert("birthday", "");
    advertise();
    EXPECT_TRUE(listener->foundScales.isEmpty());
    users->current->insert("birthday", "1990-01-01");
    advertise();
    EXPECT_EQ(listener->foundScales.size(), 1);
}

TEST_F(BLEAPIDiscoveryTest, BoundFlagsForScalesThatAreNotChosen)
{
    SimulatedScale* a = addScale("KM72P");
    startScanning();
    listener->calls.clear();
    advertise();
    EXPECT_EQ(listener->calls, QStringList({"flag 2"})) << "empty bound list";

    bind(a->address(), "1");
    bind(kOther, "3");
    choose(kOther);
    listener->calls.clear();
    advertise();
    EXPECT_EQ(listener->calls, QStringList({"flag 1"}));
    EXPECT_EQ(central->connectRequests(), 0);

    link->setCurrentView(false);
    listener->calls.clear();
    advertise();
    EXPECT_TRUE(listener->calls.isEmpty()) << "the gate closed: nothing to the measuring screen";
}

TEST_F(BLEAPIDiscoveryTest, ChosenScaleSendsModelNameAndAddressThenConnects)
{
    SimulatedScale* scale = addScale("KM72P");
    bind(scale->address(), "1");
    choose(scale->address());
    startScanning();
    listener->calls.clear();
    advertise();
    ASSERT_GE(listener->calls.size(), 3);
    EXPECT_EQ(listener->calls.mid(0, 3),
              QStringList({"GetBLEData -401", "GetBLEData -1000 [Quenvar-KM72P]", "GetBLEData -404 [C8:FD:19:A1:B2:C3]"}));
    EXPECT_FALSE(listener->calls.join(u' ').contains("flag"));
    EXPECT_EQ(central->connectRequests(), 1);
    EXPECT_FALSE(central->isScanning());
    ASSERT_TRUE(waitFor([&] { return link->state() == 2; }));
    EXPECT_TRUE(link->haveSelect500());
}

TEST_F(BLEAPIDiscoveryTest, BoundEntrysModelWinsOverTheName)
{
    SimulatedScale* scale = addScale("KM86R");
    bind(scale->address(), "3");
    choose(scale->address());
    startScanning();
    listener->calls.clear();
    advertise();
    ASSERT_FALSE(listener->calls.isEmpty());
    EXPECT_EQ(listener->calls.first(), QStringLiteral("GetBLEData -403"));
}

TEST_F(BLEAPIDiscoveryTest, ExperienceUserConnectsAtOnceWithoutEvents)
{
    addScale("KM72P");
    users->experience = true;
    users->current.reset();  // not even a profile is needed
    startScanning();
    listener->calls.clear();
    central->advertiseNow();
    EXPECT_EQ(central->connectRequests(), 1);
    EXPECT_TRUE(listener->calls.isEmpty()) << "no model, name or address events";
    EXPECT_TRUE(waitFor([&] { return link->state() == 2; }));
}

TEST_F(BLEAPIDiscoveryTest, UnknownServerModelIsMarkedAndUpdated)
{
    SimulatedScale* scale = addScale("KM93R");
    bind(kOther, "4");
    bind(scale->address(), "-2", "-2", "客厅");
    startScanning();
    advertise();

    EXPECT_EQ(entry(1)["scale_type"], QStringLiteral("3"));
    EXPECT_EQ(entry(1)["actual_scale_type"], QStringLiteral("-3"));
    ASSERT_EQ(devices->requests.size(), 1);
    const QVariantMap request = devices->requests.first();
    EXPECT_EQ(request["mac"], scale->address());
    EXPECT_EQ(request["scale_type"], QStringLiteral("3"));
    EXPECT_EQ(request["actual_device_type"], QStringLiteral("KM93R"));
    EXPECT_EQ(request["demo"], QStringLiteral("客厅"));
    EXPECT_EQ(request["terminal_user_session_key"], QStringLiteral("session-1"));
    EXPECT_EQ(request["user_id"], QStringLiteral("42"));
    EXPECT_EQ(link->requestFromServerCount(), 1);

    devices->answer(QVariantMap{{"mac", "c8:fd:19:a1:b2:c3"},
                                {"created_at", "2024-03-01 10:00:00"},
                                {"scale_type", 3},
                                {"actual_scale_type", qint64(3)},
                                {"demo", "客厅"}});
    EXPECT_EQ(link->requestFromServerCount(), 0);
    EXPECT_EQ(entry(1), QVariantMap({{"mac", "C8:FD:19:A1:B2:C3"},
                                     {"created_at", "2024-03-01 10:00:00"},
                                     {"scale_type", "3"},
                                     {"actual_scale_type", "3"},
                                     {"demo", "客厅"}}));
    EXPECT_EQ(entry(0)["mac"], kOther);

    advertise();
    EXPECT_EQ(devices->requests.size(), 1) << "settled entries are not sent again";
}

TEST_F(BLEAPIDiscoveryTest, OneUpdateRequestAtATimeAndRetriedAfterAFailure)
{
    SimulatedScale* scale = addScale("KM93R");
    bind(scale->address(), "-2");
    startScanning();
    advertise();
    advertise();
    advertise();
    EXPECT_EQ(devices->requests.size(), 1);

    devices->answer(QVariant(), QStringLiteral("亲，网络不给力哦！"));
    EXPECT_EQ(link->requestFromServerCount(), 0);
    EXPECT_EQ(entry(0)["actual_scale_type"], QStringLiteral("-3")) << "still marked";

    advertise();
    EXPECT_EQ(devices->requests.size(), 2);
    EXPECT_EQ(devices->requests.last()["scale_type"], QStringLiteral("3"));
}

TEST_F(BLEAPIDiscoveryTest, OfflineSkipsTheRequestButKeepsTheMark)
{
    SimulatedScale* scale = addScale("KM93R");
    bind(scale->address(), "-2");
    devices->reachable = false;
    startScanning();
    advertise();
    EXPECT_TRUE(devices->requests.isEmpty());
    EXPECT_EQ(entry(0)["actual_scale_type"], QStringLiteral("-3"));
    EXPECT_EQ(link->requestFromServerCount(), 0);
}

TEST_F(BLEAPIDiscoveryTest, AnswerReplacesTheEntryWithTheSameAddressWhereverItIsNow)
{
    SimulatedScale* scale = addScale("KM93R");
    bind(scale->address(), "-2");
    startScanning();
    advertise();
    ASSERT_EQ(devices->requests.size(), 1);

    // Meanwhile another scale is bound in front of it.
    QVariantList list = boundScales();
    list.prepend(QVariantMap{{"mac", kOther}, {"created_at", "x"}, {"scale_type", "4"}, {"actual_scale_type", "4"}, {"demo", ""}});
    QuenvarUserDefault::SaveMACAdress(list);

    devices->answer(QVariantMap{{"mac", scale->address()}, {"created_at", "t"}, {"scale_type", "3"},
                                {"actual_scale_type", "3"}, {"demo", NullMarker::value()}});
    EXPECT_EQ(entry(0)["mac"], kOther);
    EXPECT_EQ(entry(0)["scale_type"], QStringLiteral("4"));
    EXPECT_EQ(entry(1)["mac"], scale->address());
    EXPECT_EQ(entry(1)["actual_scale_type"], QStringLiteral("3"));
    EXPECT_EQ(entry(1)["demo"], QString()) << "a null name is stored as an empty text";
}

TEST_F(BLEAPIDiscoveryTest, AnswerForAnEntryUnboundMeanwhileAddsNothing)
{
    SimulatedScale* scale = addScale("KM93R");
    bind(scale->address(), "-2");
    startScanning();
    advertise();
    QuenvarUserDefault::SaveMACAdress(
        QVariantList{QVariantMap{{"mac", kOther}, {"scale_type", "4"}, {"actual_scale_type", "4"}}});
    devices->answer(QVariantMap{{"mac", scale->address()}, {"scale_type", "3"}, {"actual_scale_type", "3"}});
    ASSERT_EQ(boundScales().size(), 1);
    EXPECT_EQ(entry(0)["mac"], kOther);
}
