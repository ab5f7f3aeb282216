// A scale may switch itself off the moment its reading is out (its result shown, the person off
// it): its link is gone before the app's answer to the reading reaches it. Signed in against the
// dev server program, with the simulated scale beside the phone, the weighing is shown, saved and
// uploaded once all the same, and the scale is connected again once it is back.
#include "SignedInAppRoad.h"
#include "SqliteFileQuery.h"

#include "measure/DetectionViewController.h"
#include "platform/ble/SimulatedBleCentral.h"
#include "platform/ble/SimulatedScale.h"
#include "platform/foundation/AppHome.h"
#include "scale/rules/BLEAPI.h"
#include "store/StoreSchema.h"
#include "support/TestEnvironment.h"
#include "support/Ui.h"

#include "PreparedHome.h"

#include <QDir>
#include <QLabel>

namespace {

const QString kSleeperPhone = QStringLiteral("13600136091");
const QString kSleeperPassword = QStringLiteral("pass-9191");

class ScaleOffAfterReadingRoadTest : public SignedInAppRoad
{
};

TEST_F(ScaleOffAfterReadingRoadTest, TheWeighingIsShownSavedAndUploadedOnce)
{
    startServer();
    if (HasFatalFailure())
        return;
    PreparedHome{kSleeperPhone, kSleeperPassword}.signInOn(TestEnvironment::homePath());
    useSteppedOnSimulatedScale();
    launch();
    if (HasFatalFailure())
        return;
    DetectionViewController* measuring = openMeasuringTab();
    ASSERT_NE(measuring, nullptr);
    auto* central = qobject_cast<SimulatedBleCentral*>(BLEAPI::defaultBLEAPI()->cm());
    ASSERT_TRUE(central && central->scales().size() == 1);
    SimulatedScale* scale = central->scales().first();
    bool switchedOff = false;
    QObject::connect(scale, &SimulatedScale::weighingSent, scale, [&] {
        if (!std::exchange(switchedOff, true))
            central->dropConnection(scale);
    });

    stepOnTheScale(QStringLiteral("63.4"), QStringLiteral("455"), QStringLiteral("step-1"));
    auto* weightLabel = TestUi::find<QLabel>(measuring, QStringLiteral("weightDataLabel"));
    ASSERT_NE(weightLabel, nullptr);
    ASSERT_TRUE(waitUntil([&] { return TestUi::text(weightLabel).contains(QStringLiteral("63.4")); }))
        << TestUi::text(weightLabel).toStdString() << TestUi::alertMessage().toStdString();
    EXPECT_TRUE(switchedOff);

    const QString database = QDir(AppHome::documentsPath()).filePath(StoreSchema::databaseFileName);
    EXPECT_TRUE(waitUntil([&] {
        const QList<QStringList> rows = querySqliteFile(database, "SELECT weight, serverID FROM Data");
        return rows.size() == 1 && rows.first().value(0) == QLatin1String("63.4") && rows.first().value(1) != QLatin1String("0");
    })) << "saved and uploaded";
    // Back on, the scale is found and connected again; nothing of the weighing is saved twice.
    ASSERT_TRUE(waitUntil([&] { return scale->isConnected(); }));
    TestUi::settle();
    EXPECT_EQ(querySqliteFile(database, "SELECT COUNT(*) FROM Data"), (QList<QStringList>{{"1"}}));
    EXPECT_EQ(querySqliteFile(serverData.filePath(QStringLiteral("devserver.sqlite")), "SELECT COUNT(*) FROM measurements"),
              (QList<QStringList>{{"1"}}));
    EXPECT_EQ(TestUi::alertMessage(), QString());
}

} // namespace
