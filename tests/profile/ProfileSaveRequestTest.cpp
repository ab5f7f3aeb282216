#include "profile/ProfileSaveRequest.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

ProfileSaveRequest::Form filledMember()
{
    ProfileSaveRequest::Form form;
    form.name = QStringLiteral("小明");
    form.birthday = QStringLiteral("1990-05-01");
    form.height = QStringLiteral("170");
    form.gender = 1;
    form.usertype = QStringLiteral("1");
    return form;
}

struct CheckCase {
    const char* name;
    std::function<void(ProfileSaveRequest::Form&)> change;
    const char* refusal;
};

class ProfileSaveChecksTest : public ::testing::TestWithParam<CheckCase>
{
};

TEST_P(ProfileSaveChecksTest, FirstMissingValueIsNamedAndNothingIsBuilt)
{
    ProfileSaveRequest::Form form = filledMember();
    GetParam().change(form);
    const ProfileSaveRequest::Outcome outcome = ProfileSaveRequest::build(form);
    EXPECT_EQ(outcome.refusal, QString::fromUtf8(GetParam().refusal));
    EXPECT_TRUE(outcome.request.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Checks, ProfileSaveChecksTest,
    ::testing::Values(
        CheckCase{"MemberWithoutName", [](auto& f) { f.name.clear(); f.birthday.reset(); }, "昵称不能为空"},
        CheckCase{"OwnerWithoutName", [](auto& f) { f.name.clear(); f.usertype = "0"; }, "用户名不能为空"},
        CheckCase{"NoBirthday", [](auto& f) { f.birthday.reset(); f.height.reset(); }, "生日不能为空!"},
        CheckCase{"NoHeight", [](auto& f) { f.height.reset(); f.gender = -1; }, "身高不能为空!"},
        CheckCase{"NoGender", [](auto& f) { f.gender = -1; }, "性别不能为空!"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileSaveRequestTest, NewMemberSendsTheFormWithoutIdsOrPassword)
{
    ProfileSaveRequest::Form form = filledMember();
    form.sessionKey = QStringLiteral("owner-session");
    const QVariantMap request = ProfileSaveRequest::build(form).request;
    const QVariantMap expected{{"nick_name", "小明"}, {"birthday", "1990-05-01"}, {"height", "170"},
                               {"avatar_have_flag", "0"}, {"gender", "1"},
                               {"terminal_user_session_key", "owner-session"}, {"usertype", "1"},
                               {"waistline", "0"}, {"hip", "0"}, {"sign", ""}};
    EXPECT_EQ(request, expected);
}

TEST(ProfileSaveRequestTest, EditedPersonCarriesItsServerIdsAndNoSessionWhenThereIsNone)
{
    ProfileSaveRequest::Form form = filledMember();
    form.gender = 0;
    form.waist = 72;
    form.hip = 95;
    form.avatarHave = QStringLiteral("2");
    form.edited = {{"id", "3"}, {"serverID", "812"}, {"infoServerid", "9001"}, {"password", "secret"}};
    const QVariantMap request = ProfileSaveRequest::build(form).request;
    EXPECT_EQ(request.value("serverID"), "812");
    EXPECT_EQ(request.value("infoServerid"), "9001");
    EXPECT_EQ(request.value("gender"), "0");
    EXPECT_EQ(request.value("waistline"), "72");
    EXPECT_EQ(request.value("hip"), "95");
    EXPECT_EQ(request.value("avatar_have_flag"), "2");
    EXPECT_FALSE(request.contains("terminal_user_session_key"));
    EXPECT_FALSE(request.contains("password"));
}

TEST(ProfileSaveRequestTest, HeightGoesToTheHealthStoreInMetresToTwoDecimals)
{
    EXPECT_DOUBLE_EQ(ProfileSaveRequest::heightInMetres("170"), 1.70);
    EXPECT_DOUBLE_EQ(ProfileSaveRequest::heightInMetres("168"), 1.68);
    EXPECT_DOUBLE_EQ(ProfileSaveRequest::heightInMetres("172"), 1.72);
}

} // namespace
