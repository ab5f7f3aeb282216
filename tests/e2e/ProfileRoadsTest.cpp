// The profile form and the goal screen against the dev server program: a household member added
// on the form is kept by the server and becomes the current user, and a goal weight set on the
// goal screen comes back with the next sign-in.
#include "DevServerProcess.h"
#include "DevServerSignUp.h"

#include "account/SignedInAccountStore.h"
#include "api/QuenvarClient.h"
#include "ui/ProfileValuePickers.h"
#include "platform/foundation/AppSettings.h"
#include "platform/kit/Button.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/PickerView.h"
#include "platform/kit/TextField.h"
#include "platform/kit/Window.h"
#include "profile/SetGoalViewController.h"
#include "profile/UserInfoViewController.h"
#include "store/DBData.h"
#include "store/DBUser.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarUserDefault.h"
#include "ui/QuenvarBaseUINavigationController.h"
#include "ui/QuenvarBaseViewController.h"

#include "support/ClientCompletionRecorder.h"
#include "support/PickerTurning.h"
#include "support/QtPrinters.h"
#include "support/Ui.h"

#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class ProfileRoadsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid());
        server = std::make_unique<DevServerProcess>(data.path());
        ASSERT_TRUE(server->startForTheApp()) << server->log().toStdString();
        QuenvarDB().createDataBase();

        const QVariantMap user = signUpOnDevServer({{"user_name", "13800138000"}, {"password", "pw-5678"},
                                                    {"account_name", QStringLiteral("小红")}, {"birthday", "1992-03-04"},
                                                    {"height", "165"}, {"gender", "0"}, {"waistline", "0"},
                                                    {"hip", "0"}, {"avatar_have_flag", "0"}});
        ASSERT_FALSE(user.isEmpty());
        SignedInAccountStore::store(user, {});
        ASSERT_FALSE(DBUser().getUserSession().isEmpty());

        window = std::make_unique<Window>();
        root = new QuenvarBaseViewController;
        navigation = new QuenvarBaseUINavigationController(root);
        window->setRootViewController(navigation);
        window->show();
        TestUi::settle();
    }

    void TearDown() override
    {
        window.reset();
        TestUi::settle();
    }

    QTemporaryDir data;
    std::unique_ptr<DevServerProcess> server;
    std::unique_ptr<Window> window;
    QPointer<QuenvarBaseViewController> root;
    QPointer<QuenvarBaseUINavigationController> navigation;
};

TEST_F(ProfileRoadsTest, AddedMemberIsKeptByTheServerAndBecomesTheCurrentUser)
{
    auto* form = new UserInfoViewController(QStringLiteral("添加本地家人"), true, {});
    navigation->pushViewController(form, false);
    TestUi::settle();
    TestUi::type(form->userNameTextField(), QStringLiteral("小明"));
    TestUi::tap(TestUi::find(form, "birthdayRow"));
    TestUi::tap(TestUi::find(form->pickers()->birthdaySheet(), "pickerConfirmButton"));
    TestUi::tap(TestUi::find(form, "heightRow"));
    TestUi::tap(TestUi::find(form->pickers()->heightSheet(), "pickerConfirmButton"));
    TestUi::tap(TestUi::find(form, "maleButton"));
    TestUi::tap(form->sureButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigation->topViewController() == root.data(); }, 5000))
        << server->log().toStdString();

    const QVariantMap current = QuenvarUserDefault::GetCurrentUser();
    EXPECT_EQ(current.value("nick_name").toString(), QStringLiteral("小明"));
    EXPECT_EQ(current.value("height").toString(), "170");
    EXPECT_NE(current.value("id").toString(), "1") << "a new row, not the owner's";
    EXPECT_GT(current.value("serverID").toLongLong(), 0);

    ClientCompletionRecorder family;
    QVariantMap params{{"terminal_user_session_key", DBUser().getUserSession()}};
    QuenvarClient::sharedClient()->GetB_User(params, family.block());
    ASSERT_TRUE(family.wait());
    EXPECT_TRUE(QString::fromUtf8(QJsonDocument::fromVariant(family.result()).toJson()).contains(QStringLiteral("小明")));
}

TEST_F(ProfileRoadsTest, GoalWeightSetOnTheGoalScreenComesBackWithTheNextSignIn)
{
    DBData().saveUserData({{"userid", "1"}, {"weight", "65.0"}, {"date", "2026-12-12 08:00:00"}, {"serverID", "0"}},
                          "1");
    auto* page = new SetGoalViewController;
    navigation->pushViewController(page, false);
    TestUi::settle();
    TestUi::tap(TestUi::find(page->tableView(), "goalWeightRow"));
    PickerTurning::turn(page->weightPicker(), -2);  // 58 kg
    TestUi::tap(TestUi::find(page->pickerOverlay(), "sureWeightButton"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->pickerOverlay(); }, 5000)) << server->log().toStdString();
    EXPECT_EQ(DBUser().findWithUid("1").value("weight_goal").toString(), "58");

    ClientCompletionRecorder signIn;
    QuenvarClient::sharedClient()->Load({{"user_name", "13800138000"}, {"password", "pw-5678"}}, signIn.block());
    ASSERT_TRUE(signIn.wait());
    ASSERT_FALSE(signIn.error());
    const QVariantMap profile = signIn.result().toMap().value("user_profile").toMap();
    EXPECT_EQ(profile.value("weight_goal").toString(), "58");
    EXPECT_EQ(profile.value("current_goal_weight").toString(), "65.0");
}

} // namespace
