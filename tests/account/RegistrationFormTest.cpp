#include "account/RegistrationForm.h"

#include "support/QtPrinters.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

RegistrationForm complete()
{
    RegistrationForm form;
    form.phone = QStringLiteral("13800138000");
    form.code = QStringLiteral("4321");
    form.acceptedCode = QStringLiteral("4321");
    form.password = QStringLiteral("abc123");
    form.userName = QStringLiteral("跑步的人");
    form.birthday = QStringLiteral("1990-01-01");
    form.height = QStringLiteral("172");
    form.gender = 0;
    return form;
}

struct StepCase {
    const char* name;
    std::function<void(RegistrationForm&)> change;
    const char* key;
};

class RegistrationStepsTest : public ::testing::TestWithParam<StepCase>
{
};

// Each case also breaks every later step, so only the order makes the expected key win.
TEST_P(RegistrationStepsTest, FirstFailedStepWins)
{
    RegistrationForm form = complete();
    GetParam().change(form);
    EXPECT_EQ(form.refusalKey().value_or(QString()), QString::fromLatin1(GetParam().key));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, RegistrationStepsTest,
    ::testing::Values(
        StepCase{"FreshForm", [](auto& f) { f = RegistrationForm(); }, "RegisterViewController_numberIsEmpty"},
        StepCase{"NoCode", [](auto& f) { f.code.clear(); f.userName.clear(); f.gender = -1; },
                 "RegisterViewController_codeIsEmpty"},
        StepCase{"CodeBeforeAnyWasSent", [](auto& f) { f.acceptedCode.reset(); f.height.clear(); },
                 "RegisterViewController_codeIsError"},
        StepCase{"WrongCode", [](auto& f) { f.code = "1234"; f.userName.clear(); },
                 "RegisterViewController_codeIsError"},
        StepCase{"NoUserName", [](auto& f) { f.userName.clear(); f.birthday.clear(); },
                 "RegisterViewController_usernameIsEmpty"},
        StepCase{"NoBirthday", [](auto& f) { f.birthday.clear(); f.height.clear(); },
                 "RegisterViewController_birthdayIsEmpty"},
        StepCase{"NoHeight", [](auto& f) { f.height.clear(); f.agreementAccepted = false; },
                 "RegisterViewController_heightIsEmpty"},
        StepCase{"AgreementRemovedEvenWithoutSex", [](auto& f) { f.agreementAccepted = false; f.gender = -1; },
                 "RegisterViewController_profileIsEmpty"},
        StepCase{"NoSex", [](auto& f) { f.gender = -1; }, "RegisterViewController_genderIsEmpty"},
        StepCase{"PasswordIsNotChecked", [](auto& f) { f.password.clear(); }, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RegistrationFormTest, SignUpRequestCarriesThePhoneAsUserNameAndNoCode)
{
    RegistrationForm form = complete();
    form.avatarHave = QStringLiteral("2");
    const QVariantMap expected{{"user_name", "13800138000"}, {"account_name", "跑步的人"}, {"birthday", "1990-01-01"},
                               {"height", "172"}, {"password", "abc123"}, {"avatar_have_flag", "2"},
                               {"gender", "0"}, {"waistline", "0"}, {"hip", "0"}};
    EXPECT_EQ(form.signUpRequest(), expected);
}

} // namespace
