#include "account/QQProfileForm.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

namespace qq_profile_form_test {

// Everything a sign-up without the optional section needs.
QQProfileForm complete()
{
    QQProfileForm form;
    form.userName = QStringLiteral("小周");
    form.birthday = QStringLiteral("1990-01-01");
    form.height = QStringLiteral("170");
    form.sex = QStringLiteral("1");
    form.openId = QStringLiteral("OPENID-7");
    return form;
}

TEST(QQProfileFormTest, ChecksStopAtTheFirstFailureInTheScreensOrder)
{
    const struct
    {
        const char* name;
        std::function<void(QQProfileForm&)> change;
        const char* refusal;  // nullptr: accepted
    } cases[] = {
        {"complete without the optional section", [](QQProfileForm&) {}, nullptr},
        {"everything missing: the name comes first", [](QQProfileForm& f) { f = QQProfileForm(); }, "用户名不能为空！"},
        {"no birthday before no height",
         [](QQProfileForm& f) {
             f.birthday.clear();
             f.height.clear();
         },
         "生日不能为空！"},
        {"no height before no sex",
         [](QQProfileForm& f) {
             f.height.clear();
             f.sex.clear();
         },
         "身高不能为空！"},
        {"no sex before the phone's code",
         [](QQProfileForm& f) {
             f.sex.clear();
             f.phone = QStringLiteral("13800138000");
         },
         "性别不能为空！"},
        {"a phone without a code, none requested",
         [](QQProfileForm& f) { f.phone = QStringLiteral("13800138000"); }, "验证码不能为空！"},
        {"a phone without a code, one accepted",
         [](QQProfileForm& f) {
             f.phone = QStringLiteral("13800138000");
             f.smscode = QStringLiteral("0420");
             f.codeNumber = f.phone;
         },
         "验证码不能为空！"},
        {"a typed code while none is accepted",
         [](QQProfileForm& f) {
             f.phone = QStringLiteral("13800138000");
             f.code = QStringLiteral("1234");
         },
         "验证码错误！"},
        {"a wrong code",
         [](QQProfileForm& f) {
             f.phone = QStringLiteral("13800138000");
             f.code = QStringLiteral("1234");
             f.smscode = QStringLiteral("4321");
             f.codeNumber = f.phone;
         },
         "验证码错误！"},
        {"the right code for another number",
         [](QQProfileForm& f) {
             f.phone = QStringLiteral("13800138001");
             f.code = QStringLiteral("4321");
             f.smscode = QStringLiteral("4321");
             f.codeNumber = QStringLiteral("13800138000");
         },
         "验证码错误！"},
        {"the phone emptied after a code was accepted, the code field empty",
         [](QQProfileForm& f) {
             f.smscode = QStringLiteral("4321");
             f.codeNumber = QStringLiteral("13800138000");
         },
         "验证码错误！"},
        {"the right code for the number",
         [](QQProfileForm& f) {
             f.phone = QStringLiteral("13800138000");
             f.code = QStringLiteral("0007");
             f.smscode = QStringLiteral("0007");
             f.codeNumber = f.phone;
         },
         nullptr},
        {"a password alone is not checked", [](QQProfileForm& f) { f.password = QStringLiteral("x"); }, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QQProfileForm form = complete();
        c.change(form);
        const std::optional<QString> refusal = form.refusal();
        if (c.refusal)
            EXPECT_EQ(refusal.value_or(QStringLiteral("accepted")), QString::fromUtf8(c.refusal));
        else
            EXPECT_FALSE(refusal.has_value()) << refusal->toStdString();
    }
}

TEST(QQProfileFormTest, ParametersKeepTheirOrderAndLeaveOutWhatWasNotGiven)
{
    using Params = QList<QPair<QString, QString>>;
    QQProfileForm bare = complete();
    EXPECT_EQ(bare.parameters(), (Params{{"qq_openid", "OPENID-7"},
                                         {"account_name", "小周"},
                                         {"birthday", "1990-01-01"},
                                         {"gender", "1"},
                                         {"height", "170"},
                                         {"waistline", "0"},
                                         {"hip", "0"}}))
        << "no login, no password, no head-image flag while none was saved";

    QQProfileForm full = complete();
    full.phone = QStringLiteral("13800138000");
    full.password = QStringLiteral("pw123456");
    full.waistline = QStringLiteral("72");
    full.hip = QStringLiteral("95");
    full.avatarHave = QStringLiteral("0");
    EXPECT_EQ(full.parameters(), (Params{{"login", "13800138000"},
                                         {"password", "pw123456"},
                                         {"qq_openid", "OPENID-7"},
                                         {"account_name", "小周"},
                                         {"birthday", "1990-01-01"},
                                         {"gender", "1"},
                                         {"height", "170"},
                                         {"waistline", "72"},
                                         {"hip", "95"},
                                         {"avatar_have_flag", "0"}}));
    EXPECT_EQ(full.signUpRequest().value("avatar_have_flag"), QVariant("0"));
    EXPECT_EQ(full.signUpRequest().size(), full.parameters().size());
}

TEST(QQProfileFormTest, OnlyTheTwoQQSexValuesChoose)
{
    const struct
    {
        QVariant stored;
        const char* chosen;
    } cases[] = {{QVariant("1"), "1"}, {QVariant("0"), "0"}, {QVariant(""), ""}, {QVariant("男"), ""},
                 {QVariant("2"), ""},  {QVariant(), ""},     {QVariant(" 1"), ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        EXPECT_EQ(QQProfileForm::chosenSex(c.stored), QString::fromUtf8(c.chosen));
    }
}

} // namespace qq_profile_form_test
