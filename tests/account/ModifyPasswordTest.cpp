// The owner's change of password.
#include "AccountScreenFixture.h"

#include "platform/kit/TextField.h"
#include "account/ChoiceViewController.h"
#include "account/ModifyPassWordViewController.h"
#include "platform/foundation/Reachability.h"
#include "platform/kit/Button.h"
#include "platform/kit/NavigationController.h"
#include "store/DBUser.h"
#include "ui/Localizable.h"
#include "ui/LoadAnimationView.h"

namespace {

const QString kChangePath = QStringLiteral("/api/v5/users/update_password.json");

class ModifyPasswordTest : public AccountScreenTest
{
protected:
    void SetUp() override
    {
        AccountScreenTest::SetUp();
        DBUser().saveUserInfo({{"serverID", "1024"}, {"nick_name", "王小明"}, {"terminal_user_session_key", "s3ss10n"}}, 0);
        page = pushOnStack(new ModifyPassWordViewController);
        oldField = TestUi::find<TextField>(page, "oldPwdTextField");
        newField = TestUi::find<TextField>(page, "newPwdTextField");
    }

    void change(const QString& oldPassword, const QString& newPassword)
    {
        oldField->setText(oldPassword);
        newField->setText(newPassword);
        TestUi::tap(TestUi::find<Button>(page, "conformButton"));
    }

    QPointer<ModifyPassWordViewController> page;
    TextField* oldField = nullptr;
    TextField* newField = nullptr;
};

TEST_F(ModifyPasswordTest, BothFieldsHideWhatIsTyped)
{
    EXPECT_TRUE(oldField->isSecureTextEntry());
    EXPECT_TRUE(newField->isSecureTextEntry());
    EXPECT_EQ(page->title(), Localizable::text("ModifyPassWordViewController_title", "修改密码"));
    TestUi::saveScreenshot(window.get(), "change_password");
}

TEST_F(ModifyPasswordTest, ChecksComeBeforeAnyRequest)
{
    const struct
    {
        QString oldPassword, newPassword, message;
    } cases[] = {
        {"", "", "旧密码不能为空"},
        {"", "new", "旧密码不能为空"},
        {"old", "", "新密码不能为空"},
        {"same", "same", "不可输入相同密码"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        change(c.oldPassword, c.newPassword);
        EXPECT_EQ(alertMessage(), c.message);
        dismissAlerts();
    }
    TestUi::settle();
    EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(ModifyPasswordTest, ChangeSendsBothPasswordsWithTheSessionOnce)
{
    server->on("PUT", kChangePath, ScriptedReply::envelope(20000, QVariantMap()).after(200));
    TimedNotice::setDelayMilliseconds(100);

    change("0ld-pass", "n3w-pass");
    TestUi::tap(TestUi::find<Button>(page, "conformButton"));
    EXPECT_TRUE(page->isRequestInFlight());
    ASSERT_TRUE(waitUntil([&] { return AlertView::topAlert() != nullptr; }));

    ASSERT_EQ(server->requests().size(), 1);
    const RecordedRequest request = server->lastRequest();
    EXPECT_EQ(request.verb, "PUT");
    EXPECT_EQ(request.field("old_password"), "0ld-pass");
    EXPECT_EQ(request.field("password"), "n3w-pass");
    EXPECT_EQ(request.field("terminal_user_session_key"), "s3ss10n");
    EXPECT_EQ(alertMessage(), Localizable::text("ModifyPassWordViewController_PasswordIsAccept", "密码修改成功"));
    EXPECT_TRUE(AlertView::topAlert()->buttonTitles().isEmpty());
    EXPECT_EQ(DBUser().findWithUid("1").value("password"), QVariant("")) << "the phone keeps no password";

    ASSERT_TRUE(waitUntil([&] { return page.isNull(); }));
    EXPECT_TRUE(alertMessages().isEmpty());
}

TEST_F(ModifyPasswordTest, RefusalsShowChineseAsSentAndOtherwiseTheFailureText)
{
    const QString failure = Localizable::text("ModifyPassWordViewController_PasswordIsFail", "密码修改失败，请重试！");
    const struct
    {
        ScriptedReply reply;
        QString shown;
    } cases[] = {
        {ScriptedReply::envelope(40006, QVariant(), "旧密码错误"), "旧密码错误"},
        {ScriptedReply::envelope(40006, QVariant(), "Old password is wrong"), failure},
        {ScriptedReply::envelope(40006, QVariant(), ""), failure},
    };
    for (const auto& c : cases) {
        server->on("PUT", kChangePath, c.reply);
        change("old", "new");
        ASSERT_TRUE(waitUntil([&] { return !page->isRequestInFlight() && AlertView::topAlert(); }));
        EXPECT_EQ(alertMessage(), c.shown);
        EXPECT_EQ(AlertView::topAlert()->buttonTitles().size(), 1);
        dismissAlerts();
    }
    EXPECT_EQ(oldField->text(), "old");
}

TEST_F(ModifyPasswordTest, OfflineSendsNothing)
{
    Reachability::shared()->setForced(false);
    change("old", "new");
    EXPECT_EQ(alertMessage(), Localizable::text("noNetWork", "无网络连接，请先打开网络！"));
    EXPECT_FALSE(page->isRequestInFlight());
    EXPECT_EQ(page->findChild<LoadAnimationView*>(), nullptr) << "the overlay is off the page again";
}

TEST_F(ModifyPasswordTest, TakenOverSessionSignsOut)
{
    UserDefaults::standard().setBool(true, "appLoadMore");
    server->on("PUT", kChangePath, ScriptedReply::envelope(40100, QVariant(), "您的账号已在另外一台设备上登录，请重新登录！"));
    change("old", "new");
    ASSERT_TRUE(waitUntil([&] { return rootScreen() != navigation; }));
    auto* stack = qobject_cast<NavigationController*>(rootScreen());
    ASSERT_NE(stack, nullptr);
    EXPECT_NE(qobject_cast<ChoiceViewController*>(stack->rootViewController()), nullptr);
    EXPECT_TRUE(DBUser().getAllUsers().isEmpty());
}

} // namespace
