// Someone steps on the simulated scale while the app is closed (scripts/step-on.sh writes its
// control file): the scale measured it with no phone near and keeps it, so the next start offers
// it with the scale's stored readings, not as a weighing of whoever is on the screen. Signed in
// against the dev server program, the reading is assigned in the chooser, stored and uploaded.
#include "SignedInAppRoad.h"
#include "SqliteFileQuery.h"

#include "measure/ChooseDatasCell.h"
#include "measure/ChooseUserCell.h"
#include "measure/DetectionViewController.h"
#include "measure/SavedDataChooserPanel.h"
#include "platform/ble/SimulatedBleCentral.h"
#include "platform/ble/SimulatedScale.h"
#include "platform/kit/TableView.h"
#include "scale/rules/BLEAPI.h"
#include "store/DBData.h"
#include "store/DBUser.h"
#include "support/TestEnvironment.h"
#include "support/Ui.h"

#include "PreparedHome.h"

#include <QLabel>
#include <QPointer>

namespace {

const QString kClosedStepPhone = QStringLiteral("13600136061");
const QString kClosedStepPassword = QStringLiteral("pass-6161");

class StepWhileClosedRoadTest : public SignedInAppRoad
{
};

TEST_F(StepWhileClosedRoadTest, TheStepComesWithTheStoredReadingsAtTheNextStart)
{
    startServer();
    if (HasFatalFailure())
        return;
    PreparedHome{kClosedStepPhone, kClosedStepPassword}.signInOn(TestEnvironment::homePath());
    useSteppedOnSimulatedScale();
    stepOnTheScale(QStringLiteral("61.8"), QStringLiteral("495"), QStringLiteral("step-while-closed"));
    if (HasFatalFailure())
        return;
    launch();
    if (HasFatalFailure())
        return;
    DetectionViewController* measuring = openMeasuringTab();
    ASSERT_NE(measuring, nullptr);

    QPointer<SavedDataChooserPanel> panel;
    ASSERT_TRUE(waitUntil([&] { return (panel = measuring->chooserPanel()) != nullptr; }))
        << TestUi::alertMessage().toStdString();
    EXPECT_TRUE(TestUi::alertMessage().isEmpty()) << "no weighing of the person on the screen to confirm";
    ASSERT_EQ(panel->readingsList()->numberOfRows(0), 1);
    auto* reading = static_cast<ChooseDatasCell*>(panel->readingsList()->cellForRow({0, 0}));
    EXPECT_EQ(TestUi::text(reading->findChild<QLabel*>("weightLabel")), QStringLiteral("61.8kg"));
    auto* central = qobject_cast<SimulatedBleCentral*>(BLEAPI::defaultBLEAPI()->cm());
    ASSERT_TRUE(central && central->scales().size() == 1);
    SimulatedScale* scale = central->scales().first();
    EXPECT_TRUE(waitUntil([&] { return scale->storedRecords().isEmpty(); })) << "handed over, off the scale";
    TestUi::saveScreenshot(measuring->window(), QStringLiteral("step_while_closed_chooser"));

    ASSERT_EQ(panel->usersList()->numberOfRows(0), 1);
    TestUi::tap(static_cast<ChooseUserCell*>(panel->usersList()->cellForRow({0, 0})));
    ASSERT_TRUE(waitUntil([&] { return panel.isNull(); }));
    const QString ownerId = DBUser().findWithUid(QStringLiteral("1")).value("id").toString();
    EXPECT_TRUE(waitUntil([&] { return DBData().findTheLastData(ownerId, 1).value("weight") == "61.8"; }));
    const QString database = serverData.path() + QStringLiteral("/devserver.sqlite");
    EXPECT_TRUE(waitUntil([&] {
        const QList<QStringList> rows =
            querySqliteFile(database, "SELECT COUNT(*) FROM measurements WHERE json_extract(entry, '$.weight') + 0 = 61.8");
        return rows.size() == 1 && rows.first().value(0) == QStringLiteral("1");
    })) << "uploaded once";
}

} // namespace
