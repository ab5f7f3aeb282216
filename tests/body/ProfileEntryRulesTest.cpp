#include "body/ManualEntryCheck.h"
#include "body/ProfilePickerRules.h"
#include "body/VisitorProfile.h"
#include "body/WaistHipRatioRule.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

const QDate today(2026, 6, 15);

QString birthdayYearsBack(int years)
{
    return QStringLiteral("%1-11-30").arg(today.year() - years);
}

QVariantMap clothes(const char* top, const char* trousers, const char* shoes)
{
    return {{"babyClothesWeight", QString::fromLatin1(top)},
            {"babyTrousersWeight", QString::fromLatin1(trousers)},
            {"babyShoesWeight", QString::fromLatin1(shoes)}};
}

ManualEntryForm adult(const char* weight, int waist = 80)
{
    return {false, birthdayYearsBack(30), QString::fromUtf8(weight), waist, std::nullopt};
}

ManualEntryForm baby(const char* weight, std::optional<QVariantMap> worn = std::nullopt)
{
    return {true, birthdayYearsBack(1), QString::fromUtf8(weight), 0, std::move(worn)};
}

const QString adultRange = QStringLiteral("输入的体重范围只能在1-150 千克之间！");
const QString babyTooHeavy = QStringLiteral("宝宝体重输入过大！");
const QString babyTooLight = QStringLiteral("您输入的体重减去衣物重量后，数值过小");

struct EntryCase
{
    const char* name;
    ManualEntryForm form;
    QString refusal;        // empty: passes
    QString recordedWeight;  // "%.1f" of the weight carried on, when it passes
};

void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

class ManualEntryWeights : public testing::TestWithParam<EntryCase>
{
};

TEST_P(ManualEntryWeights, RefusesOrCarriesTheWeight)
{
    const EntryCase& c = GetParam();
    const ManualEntryCheck::Outcome outcome = ManualEntryCheck::check(c.form, today);
    EXPECT_EQ(outcome.refusal, c.refusal);
    if (c.refusal.isEmpty())
        EXPECT_EQ(ManualEntryCheck::babyReading(outcome.weight).value(2), c.recordedWeight);
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, ManualEntryWeights,
    testing::Values(
        EntryCase{"adult 1 kg", adult("1"), {}, "1.0"},
        EntryCase{"adult 150 kg", adult("150"), {}, "150.0"},
        EntryCase{"adult 0.9 kg has no whole kilogram", adult("0.9"), adultRange, {}},
        EntryCase{"adult 150.1 kg", adult("150.1"), adultRange, {}},
        EntryCase{"adult empty field", adult(""), adultRange, {}},
        EntryCase{"adult letters", adult("abc"), adultRange, {}},
        EntryCase{"adult 62.5 kg", adult("62.5"), {}, "62.5"},
        EntryCase{"adult 62 kg and a point", adult("62."), {}, "62.0"},
        EntryCase{"adult exponent 1e2", adult("1e2"), adultRange, {}},
        EntryCase{"adult unit after the number", adult("62kg"), adultRange, {}},
        EntryCase{"adult sign", adult("+62"), adultRange, {}},
        EntryCase{"adult leading space", adult(" 62"), adultRange, {}},
        EntryCase{"adult comma", adult("62,5"), adultRange, {}},
        EntryCase{"adult two points", adult("6.2.5"), adultRange, {}},
        EntryCase{"adult hexadecimal", adult("0x3A"), adultRange, {}},
        EntryCase{"adult full-width digits", adult("６２"), adultRange, {}},
        EntryCase{"baby exponent 5e0", baby("5e0"), babyTooHeavy, {}},
        EntryCase{"baby 99.9 kg", baby("99.9"), {}, "99.9"},
        EntryCase{"baby 100 kg", baby("100"), babyTooHeavy, {}},
        EntryCase{"baby empty field", baby(""), babyTooHeavy, {}},
        EntryCase{"baby 1.8 kg bare", baby("1.8"), babyTooLight, {}},
        EntryCase{"baby 1.9 kg bare", baby("1.9"), {}, "1.9"},
        EntryCase{"baby 2.3 kg less 0.5 kg of clothes", baby("2.3", clothes("0.2", "0.2", "0.1")), babyTooLight, {}},
        EntryCase{"baby 2.4 kg less 0.5 kg of clothes", baby("2.4", clothes("0.2", "0.2", "0.1")), {}, "1.9"}),
    [](const testing::TestParamInfo<EntryCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

// Each form below fails every later check too, so only the order of the checks picks the message.
TEST(ManualEntryMessages, AdultChecksComeInOrder)
{
    ManualEntryForm form{false, QString(), QStringLiteral("0"), 0, std::nullopt};
    EXPECT_EQ(ManualEntryCheck::check(form, today).refusal, QStringLiteral("生日不能为空！"));

    form.birthday = birthdayYearsBack(3);
    EXPECT_EQ(ManualEntryCheck::check(form, today).refusal, QStringLiteral("年龄小于3岁的儿童无法使用手动录入功能！"));

    form.birthday = birthdayYearsBack(4);
    EXPECT_EQ(ManualEntryCheck::check(form, today).refusal, adultRange);

    form.weightText = QStringLiteral("70");
    EXPECT_EQ(ManualEntryCheck::check(form, today).refusal, QStringLiteral("手动录入功能，腰臀比不能为空！"));

    form.waist = 80;
    const ManualEntryCheck::Outcome passed = ManualEntryCheck::check(form, today);
    EXPECT_TRUE(passed.passed());
    EXPECT_FLOAT_EQ(passed.weight, 70.f);
}

TEST(ManualEntryMessages, BabyChecksComeInOrder)
{
    ManualEntryForm form{true, QString(), QStringLiteral("100"), 0, clothes("5", "0", "0")};
    EXPECT_EQ(ManualEntryCheck::check(form, today).refusal, QStringLiteral("生日不能为空！"));

    form.birthday = birthdayYearsBack(4);
    EXPECT_EQ(ManualEntryCheck::check(form, today).refusal, QStringLiteral("选择的生日日期必须在三岁之内！"));

    form.birthday = birthdayYearsBack(3);
    EXPECT_EQ(ManualEntryCheck::check(form, today).refusal, babyTooHeavy);

    form.weightText = QStringLiteral("6.5");
    EXPECT_EQ(ManualEntryCheck::check(form, today).refusal, babyTooLight);

    // A baby needs no waist.
    form.weightText = QStringLiteral("7");
    EXPECT_TRUE(ManualEntryCheck::check(form, today).passed());
}

TEST(ManualEntryReading, BabyCarriesOnlyTheWeight)
{
    EXPECT_EQ(ManualEntryCheck::babyReading(1.9f),
              QStringList({"-1", "-1", "1.9", "0", "0", "0", "0", "0", "0", "0", "0"}));
}

TEST(ManualEntryReading, ProfileTakesTheTypedValuesAndKeepsTheRest)
{
    const QVariantMap person{{"serverID", "41"}, {"nick_name", "Li"}, {"gender", "0"}, {"waistline", "70"},
                             {"hip", "90"}, {"height", "160"}, {"birthday", "1980-01-01"}};
    const QVariantMap grown = ManualEntryCheck::entryProfile(person, 1, 85, 95, "172", "1985-03-04", false);
    EXPECT_EQ(grown, QVariantMap({{"serverID", "41"}, {"nick_name", "Li"}, {"gender", "1"}, {"waistline", "85"},
                                  {"hip", "95"}, {"height", "172"}, {"birthday", "1985-03-04"}}));

    const QVariantMap infant = ManualEntryCheck::entryProfile(person, 0, 85, 95, "60", "2025-03-04", true);
    EXPECT_EQ(infant.value("waistline"), "0");
    EXPECT_EQ(infant.value("hip"), "0");
}

struct WaistHipCase
{
    int waist;
    int hip;
    bool accepted;
};

void PrintTo(const WaistHipCase& c, std::ostream* os) { *os << c.waist << "/" << c.hip; }

class WaistHipAcceptance : public testing::TestWithParam<WaistHipCase>
{
};

TEST_P(WaistHipAcceptance, KeepsOnlyHalfToOneAndAHalf)
{
    EXPECT_EQ(WaistHipRatioRule::accepts(GetParam().waist, GetParam().hip), GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P(Edges, WaistHipAcceptance,
                         testing::Values(WaistHipCase{40, 80, true}, WaistHipCase{120, 80, true},
                                         WaistHipCase{39, 80, false}, WaistHipCase{121, 80, false},
                                         WaistHipCase{30, 180, false}, WaistHipCase{180, 30, false},
                                         WaistHipCase{80, 80, true}));

TEST(ProfilePickerColumns, RangesAndDefaultRows)
{
    using Member = ProfilePickerRules::HeightMember;
    struct Row
    {
        ProfilePickerRules::ValueColumn column;
        const char* first;
        const char* last;
        int rows;
        const char* atDefault;
    };
    const Row rows[] = {
        {ProfilePickerRules::heightColumn(Member::ManualEntryAdult), "81", "220", 140, "170"},
        {ProfilePickerRules::heightColumn(Member::ManualEntryBaby), "30", "120", 91, "80"},
        {ProfilePickerRules::heightColumn(Member::Visitor), "100", "220", 121, "170"},
        {ProfilePickerRules::waistHipColumn(), "30", "180", 151, "80"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.first);
        const QStringList texts = row.column.texts();
        EXPECT_EQ(texts.size(), row.rows);
        EXPECT_EQ(texts.first(), row.first);
        EXPECT_EQ(texts.last(), row.last);
        EXPECT_EQ(row.column.textAt(row.column.defaultRow), row.atDefault);
        EXPECT_EQ(row.column.textAt(row.rows), QString());
    }
    EXPECT_EQ(ProfilePickerRules::waistHipColumn().defaultRow, 50);
    EXPECT_EQ(ProfilePickerRules::heightColumn(Member::ManualEntryAdult).defaultRow, 89);
}

TEST(ProfilePickerColumns, WidthsByPickerAndColumn)
{
    EXPECT_EQ(ProfilePickerRules::columnWidth(0, 0), 80);
    EXPECT_EQ(ProfilePickerRules::columnWidth(0, 1), 50);
    for (int tag : {ProfilePickerRules::waistPickerTag, ProfilePickerRules::hipPickerTag})
        for (int component : {0, 1})
            EXPECT_EQ(ProfilePickerRules::columnWidth(tag, component), 50);
}

TEST(BirthdayPicker, OffersEightyYearsUpToToday)
{
    EXPECT_EQ(ProfilePickerRules::earliestBirthday(today), QDate(1946, 1, 1));
    EXPECT_EQ(ProfilePickerRules::latestBirthday(today), today);
    EXPECT_EQ(ProfilePickerRules::birthdayInitialDate(), QDate(1990, 1, 1));
}

TEST(BirthdayPicker, AgeNoticesByCalendarYear)
{
    const QString underTen = QStringLiteral("年龄小于10岁的儿童无法测量体脂肪率等指标!");
    const QString underEighteen = QStringLiteral("年龄小于18岁无法测量肌肉量、骨量、体年龄、内脏脂肪指标!");
    const struct
    {
        int yearsBack;
        std::optional<QString> notice;
    } rows[] = {{0, underTen}, {10, underTen}, {11, underEighteen}, {17, underEighteen}, {18, std::nullopt}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.yearsBack);
        // December birthdays: only the year counts.
        EXPECT_EQ(ProfilePickerRules::birthdayAgeNotice(birthdayYearsBack(row.yearsBack), today), row.notice);
    }
}

TEST(VisitorProfileCheck, MissingValuesInOrder)
{
    EXPECT_EQ(VisitorProfile::refusal("", "", VisitorProfile::noSex), QStringLiteral("生日不能为空!"));
    EXPECT_EQ(VisitorProfile::refusal("1990-01-01", "", VisitorProfile::noSex), QStringLiteral("身高不能为空!"));
    EXPECT_EQ(VisitorProfile::refusal("1990-01-01", "170", VisitorProfile::noSex), QStringLiteral("性别不能为空!"));
    EXPECT_EQ(VisitorProfile::refusal("1990-01-01", "170", 0), QString());
    EXPECT_EQ(VisitorProfile::refusal("1990-01-01", "170", 1), QString());
}

TEST(VisitorProfileCheck, ProfileWithoutServerIdentity)
{
    const QVariantMap profile = VisitorProfile::make("2021-05-06", "110", 0, 0, 0);
    EXPECT_EQ(profile, QVariantMap({{"user_name", QStringLiteral("亲，账户？快去注册吧！")},
                                    {"nick_name", QStringLiteral("访客")},
                                    {"birthday", "2021-05-06"},
                                    {"height", "110"},
                                    {"gender", "0"},
                                    {"avatar", ""},
                                    {"usertype", "1"},
                                    {"waistline", "0"},
                                    {"hip", "0"}}));
}

} // namespace
