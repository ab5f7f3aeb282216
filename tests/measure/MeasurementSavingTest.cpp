// Saving a reading: the record of each scale kind, the refusal of short lists, where each
// person's reading goes, duplicates, manual entries and babies.
#include "HouseholdFixture.h"

#include "measure/HealthStoreWriter.h"
#include "measure/MeasurementSaving.h"
#include "measure/WeighingState.h"
#include "measure/rules/MeasurementHistoryCache.h"
#include "store/ChartSeriesCache.h"
#include "store/StoreTestSupport.h"

#include <algorithm>
#include <vector>

namespace {

// A weight-only or scale-computed list: 11 slots, bone in tenths of kg.
QStringList shortList(const QString& weight = "65.0")
{
    return {"500", "1", weight, "20.0", "15.0", "7.8", "55.0", "1400", "1", "40.0", "25.0"};
}

// A full-list kind: basal rate in kcal, bone in kg, protein, lean mass, second impedance.
QStringList fullList()
{
    return {"480", "5", "65.0", "20.0", "15.0", "7.8", "55.0", "1530", "1", "40.0", "2.6", "17.4", "52.0", "455"};
}

} // namespace

class MeasurementSavingTest : public HouseholdTest
{
protected:
    void SetUp() override
    {
        HouseholdTest::SetUp();
        health = std::make_unique<HealthStoreWriter>(&store);
        health->requestAuthorization();
        drain(store);
        MeasurementSaving::Screen screen;
        screen.alert = [this](const QString& message) { alerts.append(message); };
        screen.refresh = [this](const QVariantMap& user, bool) { refreshed.append(user.value("id").toString()); };
        screen.startChartCheck = [this] { ++chartChecks; };
        screen.upload = [this](const QVariantList& records) { uploads.append(records); };
        saving = std::make_unique<MeasurementSaving>(state, *health, screen);
    }

    bool save(const QStringList& values, const QVariantMap& who, std::optional<QDateTime> date = std::nullopt)
    {
        const bool stored = saving->savaMeasuremrnt(values, date, who, true);
        drain(store);
        return stored;
    }

    int cachedRows(int serverId)
    {
        int rows = 0;
        for (const QVariant& day : MeasurementHistoryCache::daysOfUser(serverId))
            rows += day.toList().size();
        return rows;
    }

    HealthStore store;
    std::unique_ptr<HealthStoreWriter> health;
    WeighingState state;
    std::unique_ptr<MeasurementSaving> saving;
    QStringList alerts;
    QStringList refreshed;
    int chartChecks = 0;
    QList<QVariantList> uploads;
};

TEST_F(MeasurementSavingTest, RecordOfEachScaleKind)
{
    struct Case {
        const char* what;
        QString scaleType;
        QString name;
        QStringList values;
        QVariantMap expected;
    };
    const std::vector<Case> cases{
        {"full-list kind 5: its own rate, bone in kg and lean values", "5", "", fullList(),
         {{"bmr", "153.0"}, {"bone", "26.0"}, {"protein", "17.4"}, {"fat_free_weight", "52.0"},
          {"second_resistance", "455"}, {"visfat", "7"}, {"bmi", "21.2"}, {"resistance", "480"}}},
        {"a full-list name counts whatever the kind", "1", "Quenvar-KM72P1", fullList(),
         {{"bmr", "153.0"}, {"bone", "26.0"}, {"second_resistance", "455"}}},
        {"other kinds derive rate, protein and lean mass", "1", "", shortList(),
         {{"bmr", "149.3"}, {"bone", "25.0"}, {"protein", "21.2"}, {"fat_free_weight", "52.0"},
          {"second_resistance", "0"}, {"visfat", "7"}, {"sinew", "49.5"}}},
    };
    int second = 0;
    for (const Case& c : cases) {
        state._scale_type = c.scaleType;
        state._scale_ble_name = c.name;
        Clock::setFixed(QDateTime(QDate(2015, 6, 1), QTime(8, 30, ++second)));
        save(c.values, user("1"));
        const QVariantMap row = DBData().findTheLastData("1", 1);
        for (auto it = c.expected.begin(); it != c.expected.end(); ++it)
            EXPECT_EQ(row.value(it.key()).toString(), it.value().toString()) << c.what << ": " << it.key().toStdString();
        EXPECT_EQ(row.value("scale_type").toString(), c.scaleType) << c.what;
        EXPECT_EQ(row.value("user_serverID").toString(), "42") << c.what;
    }
}

// The record names every value of the measurement and the measured person once, the scale's
// address only where it is known.
TEST_F(MeasurementSavingTest, TheRecordNamesEveryValueAndThePerson)
{
    const QStringList always{"resistance", "weight", "valid", "date", "bodyfat", "subfat", "visfat", "water", "bmr",
                             "bodyage", "muscle", "bone", "bmi", "protein", "fat_free_weight", "second_resistance",
                             "sinew", "body_shape", "user_serverID", "score", "gender", "birthday", "height",
                             "scale_type", "scaleName", "waistline", "hip", "usertype"};
    QVariantMap person = user("1");
    person.insert("waistline", "81");
    person.insert("hip", "93");
    for (const QString& mac : {QString(), QStringLiteral("C8:FD:19:00:11:22")}) {
        const QVariantMap record =
            MeasurementSaving::buildRecord(shortList(), "2015-06-01 08:30:00", person, "1", "Quenvar-KM74", mac);
        QStringList expected = always;
        if (!mac.isNull())
            expected.append("mac");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(record.keys(), expected) << mac.toStdString();
        EXPECT_EQ(record.value("mac").toString(), mac);
        EXPECT_EQ(record.value("scaleName"), QVariant("Quenvar-KM74"));
        EXPECT_EQ(record.value("waistline"), QVariant("81"));
        EXPECT_EQ(record.value("date"), QVariant("2015-06-01 08:30:00"));
        EXPECT_EQ(record.value("weight"), QVariant("65.0"));
        EXPECT_EQ(record.value("bone"), QVariant("250.0")) << "a full-list name: bone given in kg";
    }
}

TEST_F(MeasurementSavingTest, BmiFromTheMeasuredPersonsHeight)
{
    QVariantMap tall = user("1");
    tall.insert("height", "170");
    save(shortList("65.0"), tall);
    EXPECT_EQ(DBData().findTheLastData("1", 1).value("bmi").toString(), "22.5");
}

TEST_F(MeasurementSavingTest, TooShortListsAreRefusedAndNothingIsWritten)
{
    struct Case {
        const char* what;
        QString scaleType;
        QString name;
        int slotCount;
    };
    const std::vector<Case> cases{
        {"10 slots", "1", "", 10},
        {"full-list kind with 13", "4", "", 13},
        {"full-list name with 11", "2", "Quenvar-KM74", 11},
    };
    for (const Case& c : cases) {
        alerts.clear();
        state._scale_type = c.scaleType;
        state._scale_ble_name = c.name;
        EXPECT_FALSE(save(fullList().mid(0, c.slotCount), user("1"))) << c.what;
        EXPECT_EQ(alerts, QStringList{"测量数据丢失，请重新测量！"}) << c.what;
    }
    EXPECT_TRUE(dataRows("1").isEmpty());
    EXPECT_TRUE(store.samplesOfType(HealthQuantityType::BodyMass).isEmpty());
    EXPECT_TRUE(uploads.isEmpty());
}

TEST_F(MeasurementSavingTest, CurrentUsersLiveReadingGoesEverywhere)
{
    save(shortList(), user("1"));

    ASSERT_EQ(dataRows("1").size(), 1);
    EXPECT_EQ(refreshed, QStringList{"1"});
    EXPECT_EQ(cachedRows(42), 1);
    EXPECT_EQ(chartChecks, 1);
    EXPECT_EQ(QuenvarUserDefault::GetWeightDataDownloaded_week().value(0).toMap().value("date").toString(),
              "2015-06-01");
    ASSERT_EQ(uploads.size(), 1);
    const QVariantMap sent = uploads.first().value(0).toMap();
    EXPECT_EQ(sent.value("id").toString(), StoreTestSupport::column("Data", "id").value(0));
    EXPECT_EQ(sent.value("terminal_user_session_key").toString(), "session-42");
    EXPECT_EQ(sent.value("local_updated_at").toString(), "2015-06-01 08:30:12");
    EXPECT_EQ(sent.value("category_type").toString(), "0");
    EXPECT_EQ(store.samplesOfType(HealthQuantityType::BodyMass).size(), 1) << "the owner's samples";
}

TEST_F(MeasurementSavingTest, WhereOtherReadingsGo)
{
    // Another household member: stored and cached, nothing else.
    save(shortList(), user("2"));
    EXPECT_EQ(dataRows("2").size(), 1);
    EXPECT_EQ(cachedRows(43), 1);
    EXPECT_TRUE(refreshed.isEmpty());
    EXPECT_TRUE(uploads.isEmpty());
    EXPECT_TRUE(QuenvarUserDefault::GetWeightDataDownloaded_week().isEmpty());
    EXPECT_TRUE(store.samplesOfType(HealthQuantityType::BodyMass).isEmpty()) << "not the owner";

    // A dated reading of the current user: shown, not uploaded.
    save(shortList(), user("1"), QDateTime(QDate(2015, 5, 30), QTime(7, 0, 5)));
    EXPECT_EQ(refreshed, QStringList{"1"});
    EXPECT_TRUE(uploads.isEmpty());
    const QVariantMap dated = dataRows("1").value(0).toMap();
    EXPECT_EQ(dated.value("date").toString(), "2015-05-30 07:00:05");
    EXPECT_EQ(dated.value("serverID").toString(), "0");
}

TEST_F(MeasurementSavingTest, VisitorReadingOnlyReplacesTheVisitorsFile)
{
    const QVariantMap visitor{{"birthday", "1990-01-01"}, {"height", "180"}, {"gender", "1"}, {"nick_name", "guest"}};
    QuenvarUserDefault::SaveVistorUser(visitor);
    save(shortList("80.0"), visitor);
    Clock::setFixed(QDateTime(QDate(2015, 6, 1), QTime(9, 0)));
    save(shortList("81.0"), visitor);

    EXPECT_EQ(QuenvarUserDefault::GetVistorData().value("weight").toString(), "81.0");
    EXPECT_FALSE(QuenvarUserDefault::GetVistorData().contains("userid"));
    EXPECT_EQ(refreshed.size(), 2);
    EXPECT_EQ(StoreTestSupport::rowCount("Data"), 0);
    EXPECT_EQ(chartChecks, 0);
    EXPECT_TRUE(uploads.isEmpty());
    EXPECT_TRUE(store.samplesOfType(HealthQuantityType::BodyMass).isEmpty());
}

// Readings without a date of their own were weighed when they came: one that comes within the
// second of a stored one (a reading the scale kept, then a live one) takes the person's next free
// second and is a weighing of its own. A reading dated by the scale's clock at a stored second is
// that weighing again: it is refused (the intake that handed it over tells the user), and nothing
// after the row is doubled.
TEST_F(MeasurementSavingTest, ASecondReadingInOneSecondIsKeptUnlessTheScaleDatedIt)
{
    struct Case {
        const char* what;
        bool firstDated, secondDated;
        QStringList times;  // of the day's rows, newest first
    };
    const std::vector<Case> cases{
        {"two readings weighed now", false, false, {"08:30:13", "08:30:12"}},
        {"a dated reading, then one weighed now", true, false, {"08:30:13", "08:30:12"}},
        {"the same dated reading twice", true, true, {"08:30:12"}},
    };
    int day = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QDateTime now(QDate(2015, 6, ++day), QTime(8, 30, 12));
        Clock::setFixed(now);
        const qsizetype rowsBefore = dataRows("1").size();
        const qsizetype samplesBefore = store.samplesOfType(HealthQuantityType::BodyMass).size();
        alerts.clear();
        EXPECT_TRUE(save(shortList(), user("1"), c.firstDated ? std::optional(now) : std::nullopt));
        EXPECT_EQ(save(shortList("66.0"), user("1"), c.secondDated ? std::optional(now) : std::nullopt),
                  c.times.size() == 2);

        QStringList times;
        for (const QVariant& row : dataRows("1")) {
            const QString date = row.toMap().value("date").toString();
            if (date.startsWith(now.date().toString(Qt::ISODate)))
                times << date.mid(11);
        }
        std::sort(times.begin(), times.end(), std::greater<>());
        EXPECT_EQ(times, c.times);
        EXPECT_EQ(dataRows("1").size() - rowsBefore, c.times.size());
        EXPECT_EQ(store.samplesOfType(HealthQuantityType::BodyMass).size() - samplesBefore, c.times.size());
        EXPECT_TRUE(alerts.isEmpty()) << "nothing failed";
    }
}

TEST_F(MeasurementSavingTest, ManualEntryProfileIsForTheManualEntryOnly)
{
    QVariantMap typed = user("1");
    typed.insert("height", "160");
    QuenvarUserDefault::SaveManualEntryUserInfo(typed);
    state._scale_type = QStringLiteral("2");
    state._scale_ble_name = QStringLiteral("Quenvar-KM74");

    // A live reading meanwhile keeps its scale and its person.
    QStringList live = fullList();
    save(live, user("1"));
    EXPECT_EQ(dataRows("1").value(0).toMap().value("height").toString(), "175");
    EXPECT_FALSE(QuenvarUserDefault::GetManualEntryUserInfo().isEmpty());

    // The entry itself, 11 slots even while a full-list scale is connected.
    Clock::setFixed(QDateTime(QDate(2015, 6, 1), QTime(10, 0)));
    save({"-1", "-1", "64.0", "20.0", "15.0", "7.0", "55.0", "0", "0", "40.0", "25.0"}, user("1"));
    const QVariantMap entry = dataRows("1").value(0).toMap();
    EXPECT_EQ(entry.value("scale_type").toString(), "-1");
    EXPECT_EQ(entry.value("height").toString(), "160");
    EXPECT_EQ(entry.value("bmi").toString(), "25.0");
    EXPECT_EQ(entry.value("second_resistance").toString(), "0");
    EXPECT_EQ(uploads.last().value(0).toMap().value("scaleName").toString(), "MANUALINPUT");
    EXPECT_TRUE(QuenvarUserDefault::GetManualEntryUserInfo().isEmpty()) << "consumed";
}

TEST_F(MeasurementSavingTest, BabyOfTheScreenIsABabysMeasurement)
{
    makeCurrent("3");
    save(shortList("9.0"), user("3"));
    const QVariantMap sent = uploads.value(0).value(0).toMap();
    EXPECT_EQ(sent.value("category_type").toString(), "1");
    EXPECT_EQ(sent.value("bodyage").toString(), "0");
    EXPECT_EQ(dataRows("3").size(), 1);
}
