#include "measure/DatedStoredRecord.h"
#include "measure/ReadingIntake.h"
#include "measure/SavedDataAssignment.h"
#include "measure/SavedDataChoice.h"

#include "support/QtPrinters.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

QVariantList readings(int count)
{
    QVariantList list;
    for (int i = 0; i < count; ++i)
        list << QVariantMap{{"weight", QString::number(60 + i)}, {"date", "2024-06-15 10:00:00"}};
    return list;
}

QStringList flags(const QVariantList& entries)
{
    QStringList list;
    for (const QVariant& entry : entries)
        list << (SavedDataChoice::isTicked(entry.toMap()) ? "x" : "-");
    return list;
}

QStringList weights(const QVariantList& entries)
{
    QStringList list;
    for (const QVariant& entry : entries)
        list << entry.toMap().value("weight").toString();
    return list;
}

} // namespace

// Ticks show in the rows and drive the assignment, always together; select-all ticks or
// unticks every row.
TEST(SavedDataChoiceTest, TickingAndSelectAll)
{
    QVariantList entries = readings(3);
    QList<int> selected;
    SavedDataChoice choice(entries, selected);

    choice.open(false);
    EXPECT_EQ(flags(entries), QStringList({"-", "-", "-"}));
    EXPECT_TRUE(choice.tick(2));
    EXPECT_TRUE(choice.tick(0));
    EXPECT_EQ(flags(entries), QStringList({"x", "-", "x"}));
    EXPECT_EQ(selected, QList<int>({2, 0})) << "in the order ticked";
    EXPECT_FALSE(choice.tick(2));
    EXPECT_EQ(selected, QList<int>{0});

    EXPECT_TRUE(choice.chooseAll(false));
    EXPECT_EQ(flags(entries), QStringList({"x", "x", "x"}));
    EXPECT_EQ(selected, QList<int>({0, 1, 2}));
    EXPECT_FALSE(choice.chooseAll(true)) << "pressed again: everything unticked";
    EXPECT_EQ(flags(entries), QStringList({"-", "-", "-"}));
    EXPECT_TRUE(selected.isEmpty());
}

// Assigning saves the ticked readings highest row first and takes out only those saved.
TEST(SavedDataChoiceTest, AssignmentOrderAndFailedSaves)
{
    struct Case
    {
        const char* what;
        QList<int> ticked;
        QStringList refused;  // weights whose save fails
        QStringList savedOrder;
        QStringList left;
    };
    const std::vector<Case> cases{
        {"rows 0 and 2", {0, 2}, {}, {"62", "60"}, {"61"}},
        {"ticked in another order", {2, 0, 1}, {}, {"62", "61", "60"}, {}},
        {"a failed save stays listed", {0, 2}, {"62"}, {"62", "60"}, {"61", "62"}},
        {"nothing ticked", {}, {}, {}, {"60", "61", "62"}},
    };
    for (const Case& c : cases) {
        QVariantList entries = readings(3);
        QList<int> selected;
        SavedDataChoice choice(entries, selected);
        choice.open(false);
        for (int row : c.ticked)
            choice.tick(row);
        QStringList order;
        const bool assigned = choice.assign([&](const QVariantMap& entry) {
            order << entry.value("weight").toString();
            return !c.refused.contains(entry.value("weight").toString());
        });
        EXPECT_EQ(assigned, !c.ticked.isEmpty()) << c.what;
        EXPECT_EQ(order, c.savedOrder) << c.what;
        EXPECT_EQ(weights(entries), c.left) << c.what;
        EXPECT_EQ(flags(entries), QStringList(entries.size(), "-")) << c.what;
        EXPECT_TRUE(selected.isEmpty() || c.ticked.isEmpty()) << c.what;
    }
}

TEST(SavedDataChoiceTest, OpeningWithTheOnlyReadingTicksIt)
{
    QVariantList entries{QVariantMap{{"weight", "61.0"}, {"selected_flag", "1"}}};
    QList<int> selected{5};
    SavedDataChoice(entries, selected).open(true);
    EXPECT_EQ(selected, QList<int>{0});
}

// How a chosen reading becomes a measurement: by the scale kind; impedance kinds keep the
// reading's own date for names ending in 1-9 and for kinds 9 and 10, and then play no voice.
TEST(SavedDataAssignmentTest, PlanByKindAndName)
{
    using P = SavedDataAssignment::Path;
    struct Case
    {
        QString kind;
        QString name;
        P path;
        bool ownDate;
        bool voice;
    };
    const std::vector<Case> cases{
        {"0", "Quenvar-KM86R", P::ScaleComputed, false, true},
        {"1", "Quenvar-KM72P1", P::ScaleComputed, false, true},
        {"2", "Quenvar-KM74", P::ScaleComputed, false, true},
        {"4", "Quenvar-KM86S", P::Impedance, false, true},
        {"4", "Quenvar-KM86S2", P::Impedance, true, false},
        {"4", "", P::Impedance, false, true},
        {"4", "Quenvar-KM86S0", P::Impedance, false, true},
        {"9", "Quenvar-KM86V", P::Impedance, true, false},
        {"10", "Quenvar-KM86W", P::Impedance, true, false},
        {"3", "Quenvar-KM93R", P::WeightOnly, false, true},
        {"7", "KM93P", P::WeightOnly, false, true},
        {"-1", "MANUALINPUT", P::WeightOnly, false, true},
        {"8", "", P::None, false, false},
        {"abc", "", P::ScaleComputed, false, true},
    };
    for (const Case& c : cases) {
        const SavedDataAssignment::Plan plan = SavedDataAssignment::plan(c.kind, c.name);
        EXPECT_EQ(plan.path, c.path) << c.kind.toStdString() << " " << c.name.toStdString();
        EXPECT_EQ(plan.keepsOwnDate, c.ownDate) << c.kind.toStdString() << " " << c.name.toStdString();
        EXPECT_EQ(plan.voiceForCurrentUser, c.voice) << c.kind.toStdString() << " " << c.name.toStdString();
    }
}

// The dated record's fields, with the scale's local clock and both weight units.
TEST(DatedStoredRecordTest, Fields)
{
    const QDateTime base(QDate(2000, 1, 1), QTime(0, 0), QTimeZone::systemTimeZone());
    EXPECT_EQ(DatedStoredRecord::baseDate(), base);
    auto reply = [](quint32 seconds, int weight) {
        QStringList r{"35", "16", "21", "3", "2"};
        for (int i = 0; i < 4; ++i)
            r << QString::number((seconds >> (8 * i)) & 0xFF);
        r << QString::number(weight >> 8) << QString::number(weight & 0xFF) << "2" << "8" << "1" << "224" << "0";
        return r;
    };
    struct Case
    {
        quint32 seconds;
        int flag;
        QString date;
        double weight;
    };
    for (const Case& c : {Case{0, 0, "2000-01-01 00:00:00", 652.3}, Case{86400, 1, "2000-01-02 00:00:00", 65.23},
                          Case{0xFFFFFFFF, 0, "1999-12-31 23:59:59", 652.3}}) {
        const std::optional<DatedStoredRecord> r = DatedStoredRecord::parse(reply(c.seconds, 6523), c.flag, base);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->total, 3);
        EXPECT_EQ(r->number, 2);
        EXPECT_EQ(r->date.toString("yyyy-MM-dd HH:mm:ss"), c.date);
        EXPECT_DOUBLE_EQ(r->weight, c.weight);
        EXPECT_EQ(r->impedance, 520);
        EXPECT_EQ(r->secondImpedance, 480);
    }
    EXPECT_FALSE(DatedStoredRecord::parse(reply(0, 6523).mid(0, 14), 0, base).has_value()) << "too short";
}

// A person as the link's user commands take them; the list ends at the first value missing.
TEST(ReadingIntakeUserInfoTest, TenSlotsEndingAtTheFirstMissingValue)
{
    const QVariantMap full{{"remark", ""},       {"nick_name", "妈妈"}, {"account_name", "138"}, {"avatar", ""},
                           {"gender", "0"},       {"birthday", "1980-03-01"}, {"height", "160"}, {"rank", "12.5"},
                           {"waistline", "70"},   {"hip", "90"}};
    EXPECT_EQ(ReadingIntake::getUserInfoForSavedData(full),
              QStringList({"妈妈", "", "0", "1980-03-01", "160", "1", "1", "12.5", "70", "90"}));
    QVariantMap noRank = full;
    noRank.remove("rank");
    EXPECT_EQ(ReadingIntake::getUserInfoForSavedData(noRank),
              QStringList({"妈妈", "", "0", "1980-03-01", "160", "1", "1"}));
}
