// Saving a profile changes the profile and nothing else, against the dev server program: a new
// user registered in the app edits his own profile from the measuring tab, then adds a family
// member and edits the member's. After each save the account stays signed in: he weighs and the
// upload is ranked, the community opens, and the next launch comes back signed in, with not one
// request answered as from a stranger.
#include "SignedInAppRoad.h"

#include "app/Dock.h"
#include "app/DockItem.h"
#include "app/MainViewController.h"
#include "community/ZazAzozuvMainViewController.h"
#include "measure/DetectionViewController.h"
#include "people/MyViewController.h"
#include "platform/kit/NavigationBar.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/PickerView.h"
#include "platform/kit/TextField.h"
#include "profile/UserInfoViewController.h"
#include "store/DBUser.h"
#include "store/QuenvarUserDefault.h"
#include "ui/ProfileValuePickers.h"

#include "support/PickerTurning.h"
#include "support/Ui.h"

#include <QLabel>

namespace {

const QString kOwnProfilePhone = QStringLiteral("13600136091");
const QString kOwnProfilePassword = QStringLiteral("pass-9191");
constexpr int kOwnProfileMyTab = 4;

class OwnProfileRoadTest : public SignedInAppRoad
{
public:
    void SetUp() override { launchNewPhoneBesideTheScale(); }

    // The measuring tab's head picture opens the current person's profile form.
    UserInfoViewController* openProfileFromTheMeasuringTab()
    {
        DetectionViewController* measuring = openMeasuringTab();
        EXPECT_NE(measuring, nullptr);
        if (!measuring)
            return nullptr;
        NavigationController* stack = measuring->navigationController();
        EXPECT_TRUE(TestUi::tap(TestUi::findWidget(stack->navigationBar(), "headPortraitButton")));
        UserInfoViewController* form = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (form = qobject_cast<UserInfoViewController*>(stack->topViewController())); }));
        TestUi::settle();
        return form;
    }

    // A few centimetres more on the height wheel.
    static void growTaller(UserInfoViewController* form)
    {
        ASSERT_TRUE(TestUi::tap(TestUi::find(form, "heightRow")));
        PickerTurning::turn(form->pickers()->heightPicker(), 3);
        ASSERT_TRUE(TestUi::tap(TestUi::find(form->pickers()->heightSheet(), "pickerConfirmButton")));
    }

    // 确定, and back at the root of the form's stack once the server kept it.
    void save(UserInfoViewController* form)
    {
        QPointer<NavigationController> stack = form->navigationController();
        ASSERT_TRUE(TestUi::tap(form->sureButton()));
        ASSERT_TRUE(waitUntil([&] { return stack && stack->viewControllers().size() == 1; }))
            << TestUi::alertMessage().toStdString() << server->log().toStdString();
        TestUi::settle();
    }

    // A weighing on the scale beside the phone, shown and ranked by its upload's answer.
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
        })) << TestUi::text(rank).toStdString() << TestUi::alertMessage().toStdString() << server->log().toStdString();
        TestUi::dismissAlerts();
        TestUi::settle();
    }

    // The community tab opens on the account's own home data.
    void openTheCommunity()
    {
        const int asked = server->log().count(QStringLiteral("health_main.json -> 20000"));
        ASSERT_NE(openCommunityTab(), nullptr);
        ASSERT_TRUE(waitUntil([&] { return server->log().count(QStringLiteral("health_main.json -> 20000")) > asked; }))
            << server->log().toStdString();
        EXPECT_NE(TestUi::alertMessage(), QStringLiteral("请先登录！"));
    }

    // Every request so far was answered as the account's: none as from a session never issued.
    void expectNoRequestWentWithoutTheSession()
    {
        EXPECT_FALSE(server->log().contains(QStringLiteral("-> 40100"))) << server->log().toStdString();
    }
};

} // namespace

TEST_F(OwnProfileRoadTest, SavingTheOwnersAndAFamilyMembersProfilesKeepsTheAccountSignedIn)
{
    registerInTheApp(kOwnProfilePhone, kOwnProfilePassword, QStringLiteral("小周"));
    if (HasFatalFailure())
        return;
    const QString session = DBUser().getUserSession();
    ASSERT_FALSE(session.isEmpty());

    // ---- His own profile: 体检 → head picture → a new signature, height and sex → 确定 ----
    UserInfoViewController* own = openProfileFromTheMeasuringTab();
    ASSERT_NE(own, nullptr);
    TestUi::tap(own->signatureTextField());
    TestUi::type(own->signatureTextField(), QStringLiteral("每天跑五公里"));
    ASSERT_TRUE(TestUi::tap(TestUi::findWidget(own->navigationController()->navigationBar(), "editButton")));  // 编辑完成
    ASSERT_NO_FATAL_FAILURE(growTaller(own));
    ASSERT_TRUE(TestUi::tap(TestUi::find(own, "maleButton")));
    ASSERT_NO_FATAL_FAILURE(save(own));

    const QVariantMap owner = DBUser().findWithUid(QStringLiteral("1"));
    EXPECT_EQ(owner.value("sign").toString(), QStringLiteral("每天跑五公里"));
    EXPECT_EQ(owner.value("gender").toString(), "1");
    EXPECT_EQ(DBUser().getUserSession(), session) << "the save keeps the session it signed in with";
    ASSERT_NO_FATAL_FAILURE(weighOnTheScale(QStringLiteral("70.2"), QStringLiteral("step-1")));
    ASSERT_NO_FATAL_FAILURE(openTheCommunity());
    expectNoRequestWentWithoutTheSession();

    // ---- A family member added on the my page, then edited from the measuring tab ----
    MainViewController* container = MainViewController::shownContainer();
    TestUi::tap(container->dock()->items().at(kOwnProfileMyTab));
    ASSERT_TRUE(waitUntil([&] { return container->currentViewIndex() == kOwnProfileMyTab; }));
    auto* myPage = qobject_cast<MyViewController*>(container->tabRoot(kOwnProfileMyTab));
    ASSERT_NE(myPage, nullptr);
    TestUi::tap(TestUi::find(myPage->window(), "addButton"));
    ASSERT_TRUE(TestUi::tap(TestUi::find(myPage->addMenu(), "addMenuItem0")));  // 添加本地家人
    UserInfoViewController* added = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        return (added = qobject_cast<UserInfoViewController*>(myPage->navigationController()->topViewController()));
    }));
    TestUi::settle();
    TestUi::type(added->userNameTextField(), QStringLiteral("周妈妈"));
    ASSERT_TRUE(TestUi::tap(TestUi::find(added, "birthdayRow")));
    ASSERT_TRUE(TestUi::tap(TestUi::find(added->pickers()->birthdaySheet(), "pickerConfirmButton")));
    ASSERT_TRUE(TestUi::tap(TestUi::find(added, "heightRow")));
    ASSERT_TRUE(TestUi::tap(TestUi::find(added->pickers()->heightSheet(), "pickerConfirmButton")));
    ASSERT_TRUE(TestUi::tap(TestUi::find(added, "femaleButton")));
    ASSERT_NO_FATAL_FAILURE(save(added));
    ASSERT_EQ(QuenvarUserDefault::GetCurrentUser().value("nick_name").toString(), QStringLiteral("周妈妈"))
        << "the member added is the one measured now";

    UserInfoViewController* member = openProfileFromTheMeasuringTab();
    ASSERT_NE(member, nullptr);
    ASSERT_NO_FATAL_FAILURE(growTaller(member));
    ASSERT_NO_FATAL_FAILURE(save(member));
    EXPECT_EQ(DBUser().getUserSession(), session);
    ASSERT_NO_FATAL_FAILURE(weighOnTheScale(QStringLiteral("55.8"), QStringLiteral("step-2")));
    ASSERT_NO_FATAL_FAILURE(openTheCommunity());
    expectNoRequestWentWithoutTheSession();

    // ---- The next launch: still signed in, the community answered as his ----
    launch();
    if (HasFatalFailure())
        return;
    ASSERT_NO_FATAL_FAILURE(openTheCommunity());
    EXPECT_EQ(DBUser().findWithUid(QStringLiteral("1")).value("sign").toString(), QStringLiteral("每天跑五公里"));
    expectNoRequestWentWithoutTheSession();
}
