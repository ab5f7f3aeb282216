// Phone-number and code fields take what the phone's number pad gives: digits, nothing else.
#include "AccountScreenFixture.h"

#include "account/BRegisterViewController.h"
#include "account/BindAccountToQQViewController.h"
#include "account/FillInUserInfoForQQLoginViewController.h"
#include "account/ForgetPasswordViewController.h"
#include "account/RegisterViewController.h"
#include "account/RegisterWithQQInformationViewController.h"
#include "account/rules/ThirdPartyLogin.h"
#include "store/DBUser.h"
#include "store/QuenvarUserDefault.h"

#include <QLineEdit>

#include <functional>

namespace {

struct NumberPadScreen {
    const char* name;
    std::function<ViewController*()> make;
    QStringList fields;
};

class NumberPadFieldsTest : public AccountScreenTest
{
protected:
    void SetUp() override
    {
        AccountScreenTest::SetUp();
        DBUser().saveUserInfo({{"serverID", "1024"}, {"nick_name", "王小明"}, {"terminal_user_session_key", "s3ss10n"}}, 0);
        QuenvarUserDefault::SaveCurrentUser(DBUser().findWithUid("1"));
        ThirdPartyLogin::saveQQLoginInformation({{"saveQQLoginOpenId", "OPENID-9"}, {"saveQQLoginNickName", "QQ用户"}});
    }
};

TEST_F(NumberPadFieldsTest, LettersSignsAndSpacesNeverReachAPhoneOrCodeField)
{
    const NumberPadScreen screens[] = {
        {"registration", [] { return new RegisterViewController; }, {"accountTextField", "yanZhengMaTextField"}},
        {"password reset", [] { return new ForgetPasswordViewController; }, {"verificationTextField"}},
        {"member account", [] { return new BRegisterViewController({{"nick_name", "小红"}, {"serverID", "2048"}}); },
         {"accountTextField", "identifyCodeTextField"}},
        {"QQ binding", [] { return new BindAccountToQQViewController; }, {"userNameTextField"}},
        {"QQ profile", [] { return new FillInUserInfoForQQLoginViewController; },
         {"accountTextField", "identifyingCodeTextField"}},
        {"QQ phone", [] { return new RegisterWithQQInformationViewController; },
         {"accountTextField", "identifyingCodeTextField"}},
    };
    for (const NumberPadScreen& screen : screens) {
        ViewController* page = pushOnStack(screen.make());
        for (const QString& name : screen.fields) {
            auto* field = TestUi::find<QLineEdit>(page, name);
            ASSERT_NE(field, nullptr) << screen.name << " " << name.toStdString();
            TestUi::type(field, QStringLiteral("13a8 0-0+e1.3８"));
            EXPECT_EQ(field->text(), "1380013") << screen.name << " " << name.toStdString();
        }
        window = std::make_unique<Window>();
        TestUi::settle();
    }
}

} // namespace
