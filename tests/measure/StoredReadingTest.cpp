#include "ReadingIntakeFixture.h"

#include "platform/ble/SimulatedScaleFrames.h"
#include "measure/OwnerReadingValues.h"

#include <QTimeZone>

namespace {

QStringList nickNames(const QVariantList& people)
{
    QStringList names;
    for (const QVariant& person : people)
        names << person.toMap().value("nick_name").toString();
    return names;
}

QVariantMap person(const QString& nickName, const QString& serverId, const QString& usertype = "1",
                   const QString& birthday = "1980-03-01", const QString& height = "160", const QString& gender = "0")
{
    return {{"nick_name", nickName}, {"serverID", serverId}, {"usertype", usertype}, {"birthday", birthday},
            {"height", height},     {"gender", gender},     {"waistline", "70"},    {"hip", "90"}};
}

struct MatchCase
{
    const char* what;
    QList<QPair<QString, QString>> household;  // nick name and newest weight, besides the owner
    QString ownerWeight;                       // the owner's newest weight; empty: none
    QString outcome;                           // "saved" for the first name, or "chooser"
    QStringList offered;                       // who the chooser lists
};

} // namespace

// A reading the scale stored is matched by weight gap alone on weight-only and 0x12 scales: one
// member within 3.0 kg (by the one-decimal gap) gets it at once; two within, or several far,
// open the chooser; nobody close (a one-member household, a gap that rounds to 3.0, or only a
// baby close) opens the chooser with everyone but babies, so the cover never stays up.
TEST_F(ReadingIntakeFixture, StoredReadingGoesToItsOnlyOwnerOrToTheChooser)
{
    const std::vector<MatchCase> cases{
        {"one member within 3.0 kg", {{"A", "60.0"}, {"B", "70.0"}}, "80.0", "saved", {}},
        // The owner's weighings are not on the phone (as after a sign-in): he may be the one.
        {"one member within, the owner unknown", {{"A", "60.0"}, {"B", "70.0"}}, {}, "chooser", {"A", "B", "王小明"}},
        {"two within: closest first", {{"A", "60.0"}, {"B", "61.5"}}, {}, "chooser", {"B", "A", "王小明"}},
        {"the only member too far", {}, "70.0", "chooser", {"王小明"}},
        {"a gap of 2.96 counts as 3.0", {}, "58.04", "chooser", {"王小明"}},
        {"a baby is never a candidate", {{"baby", "61.0"}}, "70.0", "chooser", {"王小明"}},
    };
    for (const char* model : {"KM93R", "KM86S"}) {
        for (const MatchCase& c : cases) {
            SCOPED_TRACE(std::string(model) + ": " + c.what);
            TearDown();
            SetUp();
            wipeHousehold();
            int serverId = 2000;
            for (const auto& [name, weight] : c.household) {
                const QString type = name == QLatin1String("baby") ? "3" : "1";
                const QVariantMap member = addMember(person(name, QString::number(++serverId), type), type.toInt());
                measured(member, weight);
            }
            if (!c.ownerWeight.isEmpty())
                measured(owner, c.ownerWeight);

            connectScale(QString::fromLatin1(model), [](SimulatedScale* s) { s->addStoredRecord({61.0f, 512, 486, {}}); });
            ASSERT_TRUE(waitFor([&] { return !host->saves.isEmpty() || !host->chooserOpenings.isEmpty(); }));
            TestUi::settle();
            EXPECT_EQ(host->covers, 1) << "the cover went up for the stored reading";

            if (c.outcome == QLatin1String("saved")) {
                ASSERT_EQ(host->saves.size(), 1);
                const RecordingHost::Save save = host->saves.first();
                EXPECT_EQ(save.user.value("nick_name"), QVariant("A"));
                EXPECT_FALSE(save.voice) << "A is not the current user";
                EXPECT_EQ(save.values.value(2), QStringLiteral("61.0"));
                EXPECT_EQ(host->toasts, 1);
                EXPECT_FALSE(host->cover);
                EXPECT_TRUE(host->chooserOpenings.isEmpty());
            } else {
                EXPECT_TRUE(host->saves.isEmpty());
                EXPECT_EQ(host->chooserOpenings, QList<bool>{true});
                EXPECT_EQ(nickNames(state._allUsersCloseWeight), c.offered);
                ASSERT_EQ(state._allSavedData.size(), 1);
                const QVariantMap entry = state._allSavedData.first().toMap();
                EXPECT_EQ(entry.value("weight"), QVariant("61.0"));
                EXPECT_EQ(entry.value("date"), QVariant("2024-06-15 10:00:00"));
                EXPECT_EQ(entry.value("selected_flag"), QVariant("1"));
                if (QLatin1String(model) == QLatin1String("KM86S")) {
                    EXPECT_EQ(entry.value("resistance"), QVariant("512.0"));
                    EXPECT_EQ(entry.value("second_resistance"), QVariant("486"));
                }
            }
        }
    }
}

// On a 0x12 scale the stored reading is acknowledged first, and its composition is computed for
// the member it goes to, not for the person on the screen.
TEST_F(ReadingIntakeFixture, ImpedanceStoredReadingIsComputedForItsOwner)
{
    const QVariantMap a = addMember(person("A", "2001", "1", "1980-03-01", "160", "0"), 1);
    measured(owner, "80.0");
    measured(a, "60.0");
    SimulatedScale* scale = connectScale("KM86S", [](SimulatedScale* s) { s->addStoredRecord({61.0f, 512, 486, {}}); });
    ASSERT_TRUE(waitForSaves(1));
    QTest::qWait(50);
    EXPECT_EQ(newFrames(scale), QStringList({"13 05 12 01 2B", "1F 05 12 14 4A"}));

    const QStringList values = host->saves.first().values;
    OwnerReadingValues::Reading reading;
    reading.weight = 61.0f;
    reading.impedance = 512;
    reading.secondImpedance = 512;
    reading.impedanceText = "512.0";
    reading.kindText = "18";
    reading.weightText = "61.0";
    reading.secondImpedanceText = "486";
    EXPECT_EQ(values, OwnerReadingValues::forMember(a, reading));
    EXPECT_NE(values.mid(3, 10), OwnerReadingValues::forMember(owner, reading).mid(3, 10))
        << "the owner on the screen is another person";
}

// A 0x01/0x11 scale recomputes a stored reading for each candidate: with n candidates the
// exchange takes n + 1 records, the first only serving the match. A 0x01 scale asks the two
// closest only.
TEST_F(ReadingIntakeFixture, ScaleComputedStoredReadingTakesOneRecordPerCandidatePlusOne)
{
    const QVariantMap a = addMember(person("A", "2001", "1", "1980-03-01", "160", "0"), 1);
    const QVariantMap c = addMember(person("C", "2003", "1", "1970-03-01", "170", "1"), 1);
    const QVariantMap b = addMember(person("B", "2002", "1", "2000-03-01", "185", "1"), 1);
    measured(a, "61.0");
    measured(c, "60.5");
    measured(b, "62.8");
    SimulatedScale* scale = connectScale("KM86R", [](SimulatedScale* s) { s->addStoredRecord({61.5f, 0, 0, {}}); });
    ASSERT_TRUE(waitFor([&] { return !host->chooserOpenings.isEmpty(); }));
    QTest::qWait(50);

    EXPECT_EQ(newFrames(scale), QStringList({"13 08 01 " + ownerInfo() + " EF", "13 08 01 A0 2C 00 01 E9",
                                             "13 08 01 AA 36 01 01 FE", "1F 05 01 14 39"}));
    EXPECT_EQ(nickNames(state._allUsersCloseWeight), QStringList({"A", "C"}));
    ASSERT_EQ(state._measurementForAutoSelect.size(), 2);
    EXPECT_EQ(state._measurementForAutoSelect.at(0).value(2), QStringLiteral("61.5"));
    EXPECT_NE(state._measurementForAutoSelect.at(0).value(3), state._measurementForAutoSelect.at(1).value(3))
        << "each record was computed with its candidate's height, age and sex";
    EXPECT_FALSE(host->cover && host->chooserOpenings.isEmpty());
    EXPECT_TRUE(scale->storedRecords().isEmpty()) << "the end command took the record off the scale";

    // The second candidate gets the record the scale computed for him.
    intake->chooseUserAtRow(1);
    ASSERT_EQ(host->saves.size(), 1);
    EXPECT_EQ(host->saves.first().values, state._measurementForAutoSelect.at(1));
    EXPECT_EQ(host->saves.first().user.value("nick_name"), QVariant("C"));
    EXPECT_FALSE(host->saves.first().date.has_value());
    EXPECT_EQ(host->syncs, 1) << "the last reading assigned closes the chooser";
    EXPECT_FALSE(host->cover);
}

// With one candidate the exchange takes two records; the second, computed for him, is saved at
// once without the result voice, and a 0x11 scale is then put back into normal mode until it
// acknowledges.
TEST_F(ReadingIntakeFixture, ScaleComputedStoredReadingWithOneCandidate)
{
    const QVariantMap a = addMember(person("A", "2001", "1", "1980-03-01", "160", "0"), 1);
    measured(owner, "80.0");
    measured(a, "61.0");
    SimulatedScale* scale = connectScale("KM72", [](SimulatedScale* s) { s->addStoredRecord({61.5f, 0, 0, {}}); });
    ASSERT_TRUE(waitForSaves(1));
    ASSERT_TRUE(waitFor([&] { return state._scale_mode == QLatin1String("01"); }));
    QTest::qWait(50);

    EXPECT_EQ(newFrames(scale), QStringList({"13 08 11 " + ownerInfo() + " FF", "13 08 11 A0 2C 00 01 F9",
                                             "1F 05 11 14 49", "15 07 11 01 00 00 2E"}));
    const RecordingHost::Save save = host->saves.first();
    EXPECT_EQ(save.user.value("nick_name"), QVariant("A"));
    EXPECT_FALSE(save.voice);
    EXPECT_EQ(save.values.value(2), QStringLiteral("61.5"));
    EXPECT_EQ(host->toasts, 1);
    EXPECT_EQ(state._normalTimer, nullptr) << "the acknowledgement stopped the repeats";
}

// Nobody within 3.0 kg of a reading on a 0x01/0x11 scale: the scale computes it for everyone but
// babies (two at most on a 0x01 scale) and the chooser opens, even for a household of one;
// nothing is saved until a person is chosen.
TEST_F(ReadingIntakeFixture, ScaleComputedStoredReadingWithoutCandidateGoesToTheChooser)
{
    struct Case { const char* model; QStringList household; QStringList offered; };
    const std::vector<Case> cases{
        {"KM72", {}, {"王小明"}},
        {"KM72", {"A", "baby", "B"}, {"王小明", "A", "B"}},
        {"KM86R", {"A", "B"}, {"王小明", "A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + c.household.join(',').toStdString());
        TearDown();
        SetUp();
        wipeHousehold();
        measured(owner, "80.0");
        int serverId = 2000;
        for (const QString& name : c.household) {
            const QString type = name == QLatin1String("baby") ? "3" : "1";
            addMember(person(name, QString::number(++serverId), type), type.toInt());
        }
        connectScale(QString::fromLatin1(c.model), [](SimulatedScale* s) { s->addStoredRecord({61.5f, 0, 0, {}}); });
        ASSERT_TRUE(waitFor([&] { return !host->chooserOpenings.isEmpty(); }));
        EXPECT_TRUE(host->alerts.isEmpty());
        EXPECT_TRUE(host->saves.isEmpty());
        EXPECT_EQ(host->chooserOpenings, QList<bool>{true});
        EXPECT_EQ(nickNames(state._allUsersCloseWeight), c.offered);
        ASSERT_EQ(state._measurementForAutoSelect.size(), c.offered.size()) << "one record per person offered";
        EXPECT_EQ(state._measurementForAutoSelect.first().value(2), QStringLiteral("61.5"));
    }
}

// A series of dated records: each fits one member or waits; the chooser opens after the last,
// listing the waiting records from the highest number down, with every member but babies.
TEST_F(ReadingIntakeFixture, DatedSeriesSavesOwnedRecordsWithTheirDatesAndListsTheRest)
{
    const QDateTime base(QDate(2000, 1, 1), QTime(0, 0), QTimeZone::systemTimeZone());
    const QVariantMap a = addMember(person("A", "2001"), 1);
    measured(a, "50.0", "2024-06-01 08:00:00", "500");
    measured(owner, "70.0", "2024-06-01 08:00:00", "500");
    addMember(person("baby", "3001", "3", "2024-01-01", "60", "1"), 3);

    connectScale("KM86W", [&](SimulatedScale* s) {
        s->addStoredRecord({50.5f, 520, 480, base});                 // A: 0.5 kg, 20 ohm away
        s->addStoredRecord({652.3f, 520, 480, base.addSecs(86400)}); // nobody
        s->addStoredRecord({69.0f, 530, 480, base.addDays(3)});      // the owner
    });
    ASSERT_TRUE(waitFor([&] { return !host->chooserOpenings.isEmpty(); }));

    ASSERT_EQ(host->saves.size(), 2);
    EXPECT_EQ(host->saves.at(0).user.value("nick_name"), QVariant("A"));
    EXPECT_EQ(host->saves.at(0).date, base);
    EXPECT_EQ(host->saves.at(0).values.value(1), QStringLiteral("10"));
    EXPECT_EQ(host->saves.at(0).values.value(2), QStringLiteral("50.5"));
    EXPECT_EQ(host->saves.at(1).user.value("id"), owner.value("id"));
    EXPECT_EQ(host->saves.at(1).date, base.addDays(3));
    EXPECT_FALSE(host->saves.at(1).voice) << "a series of three plays no voice";

    EXPECT_EQ(host->chooserOpenings, QList<bool>{false});
    ASSERT_EQ(state._allSavedData.size(), 1);
    const QVariantMap waiting = state._allSavedData.first().toMap();
    EXPECT_EQ(waiting.value("weight"), QVariant("652.3"));
    EXPECT_EQ(waiting.value("date"), QVariant("2000-01-02 00:00:00"));
    EXPECT_FALSE(waiting.contains("selected_flag"));
    QStringList offered;
    for (const QVariant& person : state._allUsersCloseWeight)
        offered << person.toMap().value("serverID").toString();
    EXPECT_EQ(offered, QStringList({"1024", "2001"})) << "the owner and A; never the baby";
}

// Hundredths of a kilogram: the stored weight is divided once more; a single record of the
// current user keeps its date and gets the voice.
TEST_F(ReadingIntakeFixture, DatedRecordInHundredthsForTheCurrentUser)
{
    const QDateTime base(QDate(2000, 1, 1), QTime(0, 0), QTimeZone::systemTimeZone());
    measured(owner, "65.0", "2024-06-01 08:00:00", "500");
    connectScale("KM86W", [&](SimulatedScale* s) {
        s->setTwoDecimals(true);
        s->addStoredRecord({65.23f, 510, 480, base});
    });
    ASSERT_TRUE(waitForSaves(1));
    const RecordingHost::Save save = host->saves.first();
    EXPECT_EQ(save.values.value(2), QStringLiteral("65.23"));
    EXPECT_EQ(save.values.value(0), QStringLiteral("510"));
    EXPECT_EQ(save.values.value(13), QStringLiteral("480"));
    EXPECT_EQ(save.date, base);
    EXPECT_TRUE(save.voice);
    EXPECT_EQ(host->toasts, 1);
}

// A record numbered above its total is no record.
TEST_F(ReadingIntakeFixture, DatedRecordNumberedAboveItsTotalIsIgnored)
{
    SimulatedScale* scale = connectScale("KM86W");
    QByteArray frame = SimulatedScaleFrames::storedRecordNew(0x15, 4, 3, 0, 600, 500, 480);
    scale->sendRaw(frame, true);
    QTest::qWait(100);
    EXPECT_EQ(host->covers, 0);
    EXPECT_TRUE(host->saves.isEmpty());
    EXPECT_TRUE(state._allSavedData.isEmpty());
}

// Dated records are matched by weight and impedance: a single member 2.0 kg away but 60 ohm off
// does not own the record; of two members within 3.0 kg the closer owns it only when his
// impedance fits (at most 50 off) and the other's does not. A 0x01 scale's match counts every
// member within an unrounded 3.0 kg.
TEST_F(ReadingIntakeFixture, DatedRecordsMatchByWeightAndImpedance)
{
    struct Case
    {
        const char* what;
        QString ownerWeight, ownerImpedance;
        QString mumWeight, mumImpedance;  // empty: no second member
        QString owner;                    // nick name of the owner found; empty: the record waits
    };
    const std::vector<Case> cases{
        {"one member, impedance 60 off", "63.0", "560", {}, {}, {}},
        {"one member, impedance 50 off", "63.0", "550", {}, {}, "王小明"},
        {"closer fits, other does not", "64.0", "530", "63.0", "580", "王小明"},
        {"both fit by impedance", "64.0", "530", "63.0", "540", {}},
    };
    const QDateTime base(QDate(2000, 1, 1), QTime(0, 0), QTimeZone::systemTimeZone());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        wipeHousehold();
        measured(owner, c.ownerWeight, "2024-06-01 08:00:00", c.ownerImpedance);
        if (!c.mumWeight.isEmpty())
            measured(addMember(person("妈妈", "2001"), 1), c.mumWeight, "2024-06-01 08:00:00", c.mumImpedance);
        connectScale("KM86W", [&](SimulatedScale* s) { s->addStoredRecord({65.0f, 500, 480, base}); });
        ASSERT_TRUE(waitFor([&] { return !host->saves.isEmpty() || !host->chooserOpenings.isEmpty(); }));
        if (c.owner.isEmpty()) {
            EXPECT_TRUE(host->saves.isEmpty());
            EXPECT_EQ(state._allSavedData.size(), 1);
        } else {
            ASSERT_EQ(host->saves.size(), 1);
            EXPECT_EQ(host->saves.first().user.value("nick_name"), QVariant(c.owner));
        }
    }
}

TEST_F(ReadingIntakeFixture, ScaleComputedMatchCountsTheUnroundedGap)
{
    measured(owner, "58.54");
    SimulatedScale* scale = connectScale("KM86R", [](SimulatedScale* s) { s->addStoredRecord({61.5f, 0, 0, {}}); });
    ASSERT_TRUE(waitForSaves(1)) << "2.96 kg is within 3.0";
    EXPECT_EQ(host->saves.first().user.value("id"), owner.value("id"));
    EXPECT_TRUE(host->saves.first().voice) << "the current user";
    EXPECT_TRUE(host->alerts.isEmpty());
    Q_UNUSED(scale);
}
