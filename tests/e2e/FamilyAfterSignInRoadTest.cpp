// A household signs in again on a phone that holds nothing of it, against the dev server program:
// the owner and a family member he added have each weighed, then the phone signs out and in, and
// the my page lists the household again. The phone now knows the owner's newest weighing (fetched
// for the person on the screen) but none of the member's. A reading the scale stored for the member, close to the owner's weight, must not
// go to the owner by itself: the household is asked whose it is, and the member's choice keeps it.
#include "SignedInAppRoad.h"

#include "app/Dock.h"
#include "app/DockItem.h"
#include "app/MainViewController.h"
#include "measure/ChooseUserCell.h"
#include "measure/DetectionViewController.h"
#include "measure/SavedDataChooserPanel.h"
#include "people/MyViewController.h"
#include "platform/ble/SimulatedBleCentral.h"
#include "platform/ble/SimulatedScale.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/TableView.h"
#include "profile/UserInfoViewController.h"
#include "scale/rules/BLEAPI.h"
#include "store/DBData.h"
#include "store/DBUser.h"
#include "store/QuenvarUserDefault.h"
#include "ui/ProfileValuePickers.h"

#include "support/Ui.h"

#include <QLabel>
#include <QPointer>

namespace {

const QString kFamilyPhone = QStringLiteral("13600136073");
const QString kFamilyPassword = QStringLiteral("pass-7373");
constexpr int kFamilyMyTab = 4;

class FamilyAfterSignInRoadTest : public SignedInAppRoad
{
public:
    void SetUp() override { launchNewPhoneBesideTheScale(); }

    // A weighing of the person on the screen, shown and ranked by its upload's answer.
    void weighOnTheScale(const QString& weight, const QString& stamp)
    {
        DetectionViewController* measuring = openMeasuringTab();
        ASSERT_NE(measuring, nullptr);
        stepOnTheScale(weight, QStringLiteral("480"), stamp);
        auto* rank = TestUi::find<QLabel>(measuring, QStringLiteral("rankingLabel"));
        ASSERT_NE(rank, nullptr);
        ASSERT_TRUE(waitUntil([&] {
            return TestUi::text(TestUi::find<QLabel>(measuring, QStringLiteral("weightDataLabel"))).contains(weight)
                   && TestUi::text(rank).endsWith(u'%');
        })) << TestUi::text(rank).toStdString() << TestUi::alertMessage().toStdString();
        TestUi::dismissAlerts();
        TestUi::settle();
    }

    // 添加本地家人 on the my page: the member added is the one measured next.
    void addFamilyMember(const QString& name)
    {
        MainViewController* container = MainViewController::shownContainer();
        ASSERT_NE(container, nullptr);
        TestUi::tap(container->dock()->items().at(kFamilyMyTab));
        ASSERT_TRUE(waitUntil([&] { return container->currentViewIndex() == kFamilyMyTab; }));
        auto* myPage = qobject_cast<MyViewController*>(container->tabRoot(kFamilyMyTab));
        ASSERT_NE(myPage, nullptr);
        TestUi::tap(TestUi::find(myPage->window(), "addButton"));
        ASSERT_TRUE(TestUi::tap(TestUi::find(myPage->addMenu(), "addMenuItem0")));
        UserInfoViewController* added = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            return (added = qobject_cast<UserInfoViewController*>(myPage->navigationController()->topViewController()));
        }));
        TestUi::settle();
        TestUi::type(added->userNameTextField(), name);
        ASSERT_TRUE(TestUi::tap(TestUi::find(added, "birthdayRow")));
        ASSERT_TRUE(TestUi::tap(TestUi::find(added->pickers()->birthdaySheet(), "pickerConfirmButton")));
        ASSERT_TRUE(TestUi::tap(TestUi::find(added, "heightRow")));
        ASSERT_TRUE(TestUi::tap(TestUi::find(added->pickers()->heightSheet(), "pickerConfirmButton")));
        ASSERT_TRUE(TestUi::tap(TestUi::find(added, "femaleButton")));
        QPointer<NavigationController> stack = added->navigationController();
        ASSERT_TRUE(TestUi::tap(added->sureButton()));
        ASSERT_TRUE(waitUntil([&] { return stack && stack->viewControllers().size() == 1; }))
            << TestUi::alertMessage().toStdString();
        TestUi::settle();
        ASSERT_EQ(QuenvarUserDefault::GetCurrentUser().value("nick_name").toString(), name);
    }

    static QVariantMap memberNamed(const QString& name)
    {
        for (const QVariant& person : DBUser().getAllUsersWithoutBaby())
            if (person.toMap().value("nick_name").toString() == name)
                return person.toMap();
        return {};
    }

    static QString newestWeight(const QVariantMap& person)
    {
        return DBData().findTheLastData(person.value("id").toString(), 1).value("weight").toString();
    }
};

TEST_F(FamilyAfterSignInRoadTest, AMembersStoredReadingIsOfferedToTheHouseholdNotGivenToTheOwner)
{
    registerInTheApp(kFamilyPhone, kFamilyPassword, QStringLiteral("老周"));
    if (HasFatalFailure())
        return;
    ASSERT_NO_FATAL_FAILURE(weighOnTheScale(QStringLiteral("70.2"), QStringLiteral("step-1")));
    ASSERT_NO_FATAL_FAILURE(addFamilyMember(QStringLiteral("周妈妈")));
    ASSERT_NO_FATAL_FAILURE(weighOnTheScale(QStringLiteral("71.4"), QStringLiteral("step-2")));

    // A new phone, as far as the household's weighings go: signed out, and in again.
    QPointer<MainViewController> before = MainViewController::shownContainer();
    signOutAndSignInAs(kFamilyPhone, kFamilyPassword);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(waitUntil([&] {
        MainViewController* shown = MainViewController::shownContainer();
        return shown && before.isNull() && shown->isVisible();
    })) << TestUi::alertMessage().toStdString();
    // The my page lists the household the server keeps.
    MainViewController* container = MainViewController::shownContainer();
    TestUi::tap(container->dock()->items().at(kFamilyMyTab));
    ASSERT_TRUE(waitUntil([&] { return container->currentViewIndex() == kFamilyMyTab; }));
    ASSERT_TRUE(waitUntil([&] { return !memberNamed(QStringLiteral("周妈妈")).isEmpty(); }))
        << "the household came back from the server";
    DetectionViewController* measuring = openMeasuringTab();
    ASSERT_NE(measuring, nullptr);
    const QVariantMap owner = DBUser().findWithUid(QStringLiteral("1"));
    ASSERT_TRUE(waitUntil([&] { return newestWeight(owner) == QStringLiteral("70.2"); }))
        << "the owner's newest weighing, fetched for the screen";
    const QVariantMap member = memberNamed(QStringLiteral("周妈妈"));
    EXPECT_TRUE(newestWeight(member).isEmpty()) << "none of hers is on the phone";

    // She weighed while no phone was near: the scale kept the reading, and hands it over at
    // the next link.
    auto* central = qobject_cast<SimulatedBleCentral*>(BLEAPI::defaultBLEAPI()->cm());
    ASSERT_TRUE(central && central->scales().size() == 1);
    SimulatedScale* scale = central->scales().first();
    scale->addStoredRecord({71.1f, 482, 470, QDateTime::currentDateTime().addSecs(-600)});
    central->dropConnection(scale);

    QPointer<SavedDataChooserPanel> panel;
    ASSERT_TRUE(waitUntil([&] { return (panel = measuring->chooserPanel()) != nullptr; }))
        << "owner " << newestWeight(owner).toStdString() << ", " << TestUi::alertMessage().toStdString();
    ASSERT_EQ(panel->usersList()->numberOfRows(0), 2) << "both are asked";
    EXPECT_EQ(newestWeight(owner), QStringLiteral("70.2")) << "nothing went to the owner by itself";
    TestUi::saveScreenshot(measuring->window(), QStringLiteral("family_reading_after_sign_in"));

    ChooseUserCell* herRow = nullptr;
    for (int row = 0; row < panel->usersList()->numberOfRows(0); ++row) {
        auto* cell = static_cast<ChooseUserCell*>(panel->usersList()->cellForRow({0, row}));
        if (TestUi::text(cell->findChild<QLabel*>("nameLabel")) == QStringLiteral("周妈妈"))
            herRow = cell;
    }
    ASSERT_NE(herRow, nullptr);
    TestUi::tap(herRow);
    ASSERT_TRUE(waitUntil([&] { return panel.isNull(); }));
    EXPECT_TRUE(waitUntil([&] { return newestWeight(member) == QStringLiteral("71.1"); }));
    EXPECT_EQ(newestWeight(owner), QStringLiteral("70.2"));
}

} // namespace
