#include "platform/foundation/DiskFlush.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/NullMarker.h"
#include "platform/foundation/NumberText.h"
#include "probes/DiskWaitCounter.h"
#include "store/DBData.h"
#include "store/DBSaveSteps.h"
#include "store/DBUser.h"
#include "store/QuenvarDB.h"
#include "store/QuenvarDBManager.h"
#include "store/StoreTransaction.h"
#include "support/QtPrinters.h"
#include "support/TestEnvironment.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <vector>

using namespace StoreTestSupport;

namespace {

QVariantMap measurement(const QString& userId, const QString& date, const QString& weight = "60.0")
{
    return {{"userid", userId}, {"weight", weight}, {"valid", "1"}, {"user_serverID", "9" + userId},
            {"date", date}, {"bodyfat", "20.1"}, {"bmi", "21.0"}, {"serverID", "0"}, {"score", "80"},
            {"height", "170"}, {"gender", "1"}, {"birthday", "1990-01-01"}, {"usertype", "0"},
            {"scale_type", "1"}, {"waistline", "80"}, {"hip", "90"}, {"resistance", "500"},
            {"second_resistance", "0"}};
}

class DBDataTest : public ::testing::Test
{
protected:
    void SetUp() override { QuenvarDB().createDataBase(); }

    int save(const QVariantMap& record, const QString& userId) { return DBData().saveUserData(record, userId); }
};

TEST_F(DBDataTest, StoredOnceForOnePersonAndOneTimeThatCanBe)
{
    ASSERT_EQ(save(measurement("1", "2015-06-01 08:00:00"), "1"), 1);

    struct Case {
        const char* what;
        QVariantMap record;
        QString userId;
        bool stored;
    };
    QVariantMap viaServerTime = measurement("1", "2015-06-02 09:00:00");
    viaServerTime.insert("local_updated_at", "2015-06-01 08:00:00");
    QVariantMap onlyServerTimeReadable = measurement("1", "2015-06-03");
    onlyServerTimeReadable.insert("local_updated_at", "2015-06-01 08:00:00");
    QVariantMap otherServerTime = measurement("1", "2015-06-04 09:00:00");
    otherServerTime.insert("local_updated_at", "2015-06-05 08:00:00");
    const std::vector<Case> cases{
        {"same person, same time", measurement("1", "2015-06-01 08:00:00"), "1", false},
        {"same time given with a trailing text after the id", measurement("1", "2015-06-01 08:00:00"), "1 ", false},
        {"another person, same time", measurement("2", "2015-06-01 08:00:00"), "2", true},
        {"same person, another second", measurement("1", "2015-06-01 08:00:01"), "1", true},
        {"server time equals a stored time", viaServerTime, "1", false},
        {"unreadable time, server time stored", onlyServerTimeReadable, "1", false},
        {"neither time stored", otherServerTime, "1", true},
        {"a time before any measurement can be", measurement("1", "1013-05-20 08:00:00"), "1", false},
        {"the first day of the scales' clock", measurement("1", "2000-01-01 00:00:00"), "1", true},
    };
    for (const Case& c : cases) {
        const int before = rowCount("Data");
        const int id = save(c.record, c.userId);
        EXPECT_EQ(id != 0, c.stored) << c.what;
        EXPECT_EQ(rowCount("Data"), before + (c.stored ? 1 : 0)) << c.what;
    }
}

// A download saves many rows in one transaction, where a save may skip looking a time up that is
// later than every stored one: it must refuse and keep exactly what saves one by one do.
TEST_F(DBDataTest, SavesInOneTransactionRefuseWhatSavesAloneRefuse)
{
    struct Step {
        const char* what;
        std::function<bool()> run;  // true when a row was stored
        bool stored;
    };
    auto saving = [this](const QVariantMap& record, const QString& userId) {
        return [this, record, userId] { return save(record, userId) != 0; };
    };
    auto writing = [](const QString& sql) {
        return [sql] {
            db().executeUpdate(sql);
            return false;
        };
    };
    QVariantMap viaServerTime = measurement("1", "2015-06-13 09:00:00");
    viaServerTime.insert("local_updated_at", "2015-06-11 08:00:00");
    const std::vector<Step> steps{
        {"later than all", saving(measurement("1", "2015-06-11 08:00:00"), "1"), true},
        {"the time just stored", saving(measurement("1", "2015-06-11 08:00:00"), "1"), false},
        {"the time stored before", saving(measurement("1", "2015-06-10 08:00:00"), "1"), false},
        {"earlier, not stored", saving(measurement("1", "2015-06-09 08:00:00"), "1"), true},
        {"another person, earlier", saving(measurement("2", "2015-06-01 08:00:00"), "2"), true},
        {"another person, later", saving(measurement("3", "2015-06-15 08:00:00"), "3"), true},
        {"that person's time again", saving(measurement("3", "2015-06-15 08:00:00"), "3"), false},
        {"back to the first person", saving(measurement("1", "2015-06-11 08:00:00"), "1"), false},
        {"a row naming another person", saving(measurement("7", "2015-06-12 08:00:00"), "1"), true},
        {"the first person at that time", saving(measurement("1", "2015-06-12 08:00:00"), "1"), true},
        {"server time stored", saving(viaServerTime, "1"), false},
        {"a later row written otherwise",
         writing("INSERT INTO Data(userid, date) VALUES ('1', '2015-06-20 08:00:00')"), false},
        {"that row's time", saving(measurement("1", "2015-06-20 08:00:00"), "1"), false},
        {"after the latest is deleted", writing("DELETE FROM Data WHERE date >= '2015-06-12'"), false},
        {"its time again", saving(measurement("1", "2015-06-20 08:00:00"), "1"), true},
        {"a time after a text that sorts last",
         writing("INSERT INTO Data(userid, date) VALUES ('1', 'unknown')"), false},
        {"a time before that text", saving(measurement("1", "2015-06-21 08:00:00"), "1"), true},
        {"that time again", saving(measurement("1", "2015-06-21 08:00:00"), "1"), false},
    };

    for (const bool batched : {false, true}) {
        db().executeUpdate(QStringLiteral("DELETE FROM Data"));
        ASSERT_NE(save(measurement("1", "2015-06-10 08:00:00"), "1"), 0);
        {
            std::optional<StoreTransaction> batch;
            if (batched)
                batch.emplace();
            for (const Step& step : steps)
                EXPECT_EQ(step.run(), step.stored) << step.what << (batched ? ", in one transaction" : ", alone");
        }
        EXPECT_EQ(column("Data", "date"),
                  (QStringList{"2015-06-10 08:00:00", "2015-06-11 08:00:00", "2015-06-09 08:00:00",
                               "2015-06-01 08:00:00", "2015-06-20 08:00:00", "unknown", "2015-06-21 08:00:00"}))
            << (batched ? "in one transaction" : "alone");
    }
}

TEST_F(DBDataTest, RowsAnotherConnectionWroteBetweenSavesAreDuplicates)
{
    ASSERT_NE(save(measurement("1", "2015-06-10 08:00:00"), "1"), 0);
    SqliteDatabase other(QuenvarDBManager::defaultDBManager()->name());
    ASSERT_TRUE(other.open());
    ASSERT_TRUE(other.executeUpdate(QStringLiteral("INSERT INTO Data(userid, date) VALUES ('1', '2015-06-11 08:00:00')")));
    EXPECT_EQ(save(measurement("1", "2015-06-11 08:00:00"), "1"), 0);
    EXPECT_EQ(rowCount("Data"), 2);
}

// A save on its own after another write must not vouch for the newest time it did not see: the
// next transaction would take a stored time for new and store it twice.
TEST_F(DBDataTest, RowsWrittenOtherwiseBeforeASaveAloneAreDuplicatesInTheNextTransaction)
{
    {
        const StoreTransaction batch;
        ASSERT_NE(save(measurement("1", "2015-06-10 08:00:00"), "1"), 0);
    }
    ASSERT_TRUE(db().executeUpdate(QStringLiteral("INSERT INTO Data(userid, date) VALUES ('1', '2015-06-20 08:00:00')")));
    ASSERT_NE(save(measurement("1", "2015-06-11 08:00:00"), "1"), 0);
    {
        const StoreTransaction batch;
        EXPECT_EQ(save(measurement("1", "2015-06-20 08:00:00"), "1"), 0);
    }
    EXPECT_EQ(rowCount("Data"), 3);
}

TEST_F(DBDataTest, UnreadableTimesAreNeverDuplicates)
{
    EXPECT_NE(save(measurement("1", "2015-06-01"), "1"), 0);
    EXPECT_NE(save(measurement("1", "2015-06-01"), "1"), 0);
    EXPECT_EQ(rowCount("Data"), 2);
}

TEST_F(DBDataTest, MissingValuesTakeTheirDefaults)
{
    QVariantMap record = measurement("1", "2015-06-01 08:00:00");
    record.remove("serverID");
    record.remove("resistance");
    record.remove("second_resistance");
    record.remove("hip");
    record.insert("score", 85);
    record.insert("weight", "O'Neil's 60");  // any text is stored as given
    const int id = save(record, "1");
    ASSERT_GT(id, 0);
    EXPECT_EQ(column("Data", "serverID"), QStringList{"0"});
    EXPECT_EQ(column("Data", "resistance"), QStringList{"0"});
    EXPECT_EQ(column("Data", "second_resistance"), QStringList{"0"});
    EXPECT_EQ(column("Data", "score"), QStringList{"85.0"});
    EXPECT_TRUE(column("Data", "hip").first().isNull());
    EXPECT_EQ(column("Data", "weight"), QStringList{"O'Neil's 60"});

    // Read back, the NULL reads as "0".
    const QVariantMap last = DBData().findTheLastData("1", 1);
    EXPECT_EQ(last.value("hip"), QVariant("0"));
    EXPECT_EQ(last.value("weight"), QVariant("O'Neil's 60"));
    EXPECT_FALSE(last.contains("id"));
    EXPECT_EQ(last.size(), 29);
}

TEST_F(DBDataTest, EveryGivenColumnIsStoredWhateverTheRecordsSize)
{
    const QStringList& columns = DBData::columns();
    for (int size = 1; size <= columns.size(); ++size) {
        db().executeUpdate(QStringLiteral("DELETE FROM Data"));
        QVariantMap record;
        for (int i = 0; i < size; ++i) {
            const QString& name = columns.at(i);
            record.insert(name, name == "date"    ? QStringLiteral("2015-06-01 08:00:00")
                                : name == "score" ? QStringLiteral("1.5")
                                                  : QStringLiteral("v%1").arg(i));
        }
        ASSERT_NE(save(record, "1"), 0) << size << " columns";
        for (auto given = record.cbegin(); given != record.cend(); ++given)
            EXPECT_EQ(column("Data", given.key()), QStringList{given.value().toString()}) << size << " columns";
    }
}

TEST_F(DBDataTest, EmptyValuesAndNamesThatAreNoColumns)
{
    // Names one letter off a column's, of the same length: nothing of them is stored.
    QVariantMap record = measurement("1", "2015-06-01 08:00:00");
    record.insert("hop", "77");
    record.insert("bmx", "99.9");
    record.insert("Weight", "1.0");
    record.insert("weight_", "2.0");
    record.insert("", "3.0");
    record.insert("resistance", NullMarker::value());
    record.insert("second_resistance", QVariant());
    record.insert("waistline", NullMarker::value());
    record.insert("hip", QVariant());
    ASSERT_GT(save(record, "1"), 0);
    EXPECT_EQ(column("Data", "weight"), QStringList{"60.0"});
    EXPECT_EQ(column("Data", "bmi"), QStringList{"21.0"});
    EXPECT_EQ(column("Data", "resistance"), QStringList{"0"});
    EXPECT_EQ(column("Data", "second_resistance"), QStringList{"0"});
    EXPECT_TRUE(column("Data", "waistline").first().isNull());
    EXPECT_TRUE(column("Data", "hip").first().isNull());
}

TEST_F(DBDataTest, ScoreIsStoredWithOneDecimal)
{
    const std::vector<std::pair<QVariant, QString>> cases{
        {"85", "85.0"},       {"85.3", "85.3"},   {"0.5", "0.5"},       {"0", "0.0"},
        {"085", "85.0"},      {"85.25", "85.2"},  {"85.35", "85.3"},    {" 85", "85.0"},
        {"-3", "-3.0"},       {"abc", "0.0"},     {"", "0.0"},          {"85.", "85.0"},
        {85, "85.0"},         {84.96, "85.0"},    {QVariant(), "0.0"},  {"123456789.9", "123456789.9"},
        {"1234567890", "1234567890.0"},
    };
    int day = 1;
    for (const auto& [given, stored] : cases) {
        QVariantMap record = measurement("1", QStringLiteral("2015-06-%1 08:00:00").arg(day++, 2, 10, QChar('0')));
        record.insert("score", given);
        ASSERT_GT(save(record, "1"), 0) << given.toString().toStdString();
        EXPECT_EQ(column("Data", "score").last(), stored) << given.toString().toStdString();
    }

    // A score an earlier save still holds keeps its text while later saves make theirs.
    DBData earlier;
    QVariantMap record = measurement("1", "2015-07-01 08:00:00");
    record.insert("score", "85");
    ASSERT_GT(earlier.saveUserData(record, "1"), 0);
    const QVariant kept = earlier.field("score");
    record = measurement("1", "2015-07-02 08:00:00");
    record.insert("score", "9");
    ASSERT_GT(save(record, "1"), 0);
    EXPECT_EQ(kept, QVariant("85.0"));
    EXPECT_EQ(earlier.field("score"), QVariant("85.0"));
    EXPECT_EQ(column("Data", "score").last(), "9.0");
}

TEST_F(DBDataTest, NthNewestMeasurement)
{
    save(measurement("1", "2015-06-02 08:00:00", "61.0"), "1");
    save(measurement("1", "2015-06-03 08:00:00", "62.0"), "1");
    save(measurement("1", "2015-06-01 08:00:00", "60.0"), "1");
    save(measurement("2", "2015-06-04 08:00:00", "80.0"), "2");

    const std::vector<std::pair<int, QString>> cases{{1, "62.0"}, {2, "61.0"}, {3, "60.0"}, {4, QString()},
                                                     {0, "62.0"}, {-1, "62.0"}};
    for (const auto& [n, weight] : cases) {
        DBData data;
        const QVariantMap record = data.findTheLastData("1", n);
        if (weight.isNull()) {
            EXPECT_TRUE(record.isEmpty()) << n;
            continue;
        }
        EXPECT_EQ(record.value("weight"), QVariant(weight)) << n;
        EXPECT_EQ(record.value("userid"), QVariant("1"));
        EXPECT_EQ(data.UserData(), record);
    }
    EXPECT_TRUE(DBData().findTheLastData("3", 1).isEmpty());
}

// The two newest in one read are what the two reads of the newest and the one before give, with
// the fields the second read leaves, whatever was remembered from reads before.
TEST_F(DBDataTest, TheNewestTwoAreTheNewestAndTheOneBefore)
{
    struct Case {
        const char* what;
        std::vector<QString> weights;  // saved a day apart, oldest first
        std::function<void()> readBefore;
    };
    const std::vector<Case> cases{
        {"none", {}, [] {}},
        {"one", {"60.0"}, [] {}},
        {"two", {"60.0", "61.0"}, [] {}},
        {"three", {"60.0", "61.0", "62.0"}, [] {}},
        {"the newest remembered alone", {"60.0", "61.0", "62.0"}, [] { DBData().findTheLastData("1", 1); }},
        {"the one before remembered alone", {"60.0", "61.0", "62.0"}, [] { DBData().findTheLastData("1", 2); }},
    };
    for (const Case& c : cases) {
        db().executeUpdate("DELETE FROM Data");
        for (size_t i = 0; i < c.weights.size(); ++i)
            save(measurement("1", QString("2015-06-0%1 08:00:00").arg(i + 1), c.weights[i]), "1");
        save(measurement("2", "2015-07-01 08:00:00", "80.0"), "2");
        DBData apart;
        const QVariantMap newest = apart.findTheLastData("1", 1);
        const QVariantMap before = apart.findTheLastData("1", 2);
        const QVariantMap fieldsApart = apart.UserData();

        db().executeUpdate("UPDATE Data SET valid = valid WHERE 0");  // a write: nothing remembered
        c.readBefore();
        DBData together;
        const auto [first, second] = together.findTheLastTwo("1");
        EXPECT_EQ(first, newest) << c.what;
        EXPECT_EQ(second, before) << c.what;
        EXPECT_EQ(together.UserData(), fieldsApart) << c.what;
        const QString expected = c.weights.empty() ? QString() : c.weights.back();
        EXPECT_EQ(first.value("weight").toString(), expected) << c.what;
    }
}

// A read newest row becomes the object's fields: every column takes the row's value, whatever
// an earlier parse or read left there, and a field that is no column stays.
TEST_F(DBDataTest, ReadNewestRowReplacesEveryColumnAndKeepsOtherFields)
{
    save(measurement("1", "2015-06-02 08:00:00", "61.0"), "1");
    QVariantMap parsed = measurement("1", "2015-01-01 08:00:00", "50.0");
    parsed.insert("score", "7");
    struct Case {
        const char* what;
        std::function<void(DBData&)> before;
        QVariant note;
    };
    const Case cases[] = {
        {"nothing before", [](DBData&) {}, QVariant()},
        {"a parsed record", [&](DBData& data) { data.parseFromDictionary(parsed); }, QVariant()},
        {"an earlier read", [](DBData& data) { data.findTheLastData("1", 2); }, QVariant()},
        {"a field that is no column", [](DBData& data) { data.setField("note", "x"); }, QVariant("x")},
        {"a parse, then a field that is no column",
         [&](DBData& data) {
             data.parseFromDictionary(parsed);
             data.setField("note", "y");
         },
         QVariant("y")},
    };
    for (const Case& c : cases) {
        DBData data;
        c.before(data);
        data.findTheLastData("1", 1);
        EXPECT_EQ(data.field("weight"), QVariant("61.0")) << c.what;
        EXPECT_EQ(data.field("date"), QVariant("2015-06-02 08:00:00")) << c.what;
        EXPECT_EQ(data.field("score"), QVariant("80.0")) << c.what;
        EXPECT_EQ(data.field("note"), c.note) << c.what;
    }
}

// The newest rows are asked for several times a weighing and kept between writes: whatever
// changes the table, the next read shows it.
TEST_F(DBDataTest, NewestMeasurementReadsEveryWriteSinceTheLastRead)
{
    const int first = save(measurement("1", "2015-06-01 08:00:00", "60.0"), "1");
    int second = 0;
    QTemporaryDir otherHome;
    struct Case {
        const char* what;
        std::function<void()> write;
        QString newestWeight;  // null: no measurement left
        QString score;
    };
    const std::vector<Case> cases{
        {"a newer measurement",
         [&] { second = DBData().saveUserData(measurement("1", "2015-06-02 08:00:00", "61.0"), "1"); }, "61.0", "80.0"},
        {"a score written", [&] { DBData().saveUserDataForScore("91.5", QString::number(second)); }, "61.0", "91.5"},
        {"a newer measurement saved with what it owes, then marked done",
         [&] {
             const int third = DBSaveSteps().saveRowOwing(measurement("1", "2015-06-05 08:00:00", "63.0"), "1",
                                                          {{0, "history", {{"weight", "63.0"}}}});
             DBSaveSteps().done(third, "history");
         },
         "63.0", "80.0"},
        {"that measurement deleted", [] { DBData().deleteDataWithDataTime("2015-06-05 08:00:00", "1"); }, "61.0", "91.5"},
        {"a write rolled back after the read",
         [] {
             db().beginTransaction();
             DBData().saveUserData(measurement("1", "2015-06-03 08:00:00", "62.0"), "1");
             EXPECT_EQ(DBData().findTheLastData("1", 1).value("weight"), QVariant("62.0"));
             db().rollback();
         },
         "61.0", "91.5"},
        {"the newest deleted", [] { DBData().deleteDataWithDataTime("2015-06-02 08:00:00", "1"); }, "60.0", "80.0"},
        {"a row changed by plain SQL", [&] { db().executeUpdate("UPDATE Data SET weight = '59.5' WHERE id = ?", {first}); },
         "59.5", "80.0"},
        {"another home",
         [&] {
             AppHome::setPath(otherHome.path());
             QuenvarDB().createDataBase();
         },
         QString(), QString()},
    };
    for (const Case& c : cases) {
        // Read first, as the screen does, so the rows are remembered.
        DBData().findTheLastData("1", 1);
        DBData().findTheLastTwo("1");
        c.write();
        const QVariantMap newest = DBData().findTheLastData("1", 1);
        EXPECT_EQ(newest.value("weight").toString(), c.newestWeight) << c.what;
        EXPECT_EQ(newest.value("score").toString(), c.score) << c.what;
        EXPECT_EQ(DBData().findTheLastTwo("1").first, newest) << c.what;
    }
    AppHome::setPath(TestEnvironment::homePath());
}

// Each value with its type, so that "65" and 65, or an empty and a null text, differ.
QStringList typedValues(const QVariantMap& row)
{
    QStringList values;
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        const QString text = it.value().toString();
        values.append(QStringLiteral("%1=%2:%3").arg(it.key(), it.value().metaType().name(),
                                                     text.isNull() ? QStringLiteral("(null)") : text));
    }
    return values;
}

// A save that stores someone's newest row is followed by reads of the newest rows: whatever the
// record held, they give what reading the table back gives, for that person and the others.
TEST_F(DBDataTest, NewestRowsAfterASaveAreWhatTheTableGivesBack)
{
    const auto with = [](QVariantMap record, const QVariantMap& changes) {
        for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
            if (it.value().isValid())
                record.insert(it.key(), it.value());
            else
                record.remove(it.key());
        }
        return record;
    };
    const QVariantMap plain = measurement("1", "2015-06-05 08:00:00", "63.0");
    struct Case {
        const char* what;
        QVariantMap record;
        QString userId;
    };
    const std::vector<Case> cases{
        {"a whole record", plain, "1"},
        {"a score without decimals", with(plain, {{"score", "80"}}), "1"},
        {"columns missing", QVariantMap{{"userid", "1"}, {"weight", "63.0"}, {"date", "2015-06-05 08:00:00"}}, "1"},
        {"the null marker", with(plain, {{"bodyfat", NullMarker::value()}, {"resistance", NullMarker::value()}}), "1"},
        {"an empty text", with(plain, {{"hip", ""}, {"waistline", QString()}}), "1"},
        {"a text beyond ASCII", with(plain, {{"birthday", "一九九〇"}}), "1"},
        {"half a surrogate pair", with(plain, {{"birthday", QString(QChar(0xd800)) + "1990"}}), "1"},
        {"numbers as numbers", with(plain, {{"weight", 63.25}, {"height", 170}, {"valid", true}}), "1"},
        {"keys that are no column", with(plain, {{"scaleName", "KM72P"}, {"local_updated_at", "2015-06-05 08:00:00"}}), "1"},
        {"an earlier time", measurement("1", "2015-06-02 12:00:00", "63.0"), "1"},
        {"the id written otherwise in the row", with(plain, {{"userid", "01"}}), "1"},
        {"a number as the id", with(plain, {{"userid", 1}}), "1"},
        {"another person's newest", measurement("2", "2015-06-05 08:00:00", "81.0"), "2"},
    };
    for (const Case& c : cases) {
        db().executeUpdate("DELETE FROM Data");
        save(measurement("1", "2015-06-01 08:00:00", "60.0"), "1");
        save(measurement("1", "2015-06-03 08:00:00", "61.0"), "1");
        save(measurement("2", "2015-06-02 08:00:00", "80.0"), "2");
        // Remembered as the screen leaves them before a weighing.
        DBData().findTheLastTwo("1");
        DBData().findTheLastTwo("2");
        DBData().findTheLastData("1", 3);
        ASSERT_NE(DBSaveSteps().saveRowOwing(c.record, c.userId, {}), 0) << c.what;

        std::vector<QVariantMap> afterSave;
        for (const QString& person : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("01")}) {
            const auto [newest, before] = DBData().findTheLastTwo(person);
            afterSave.insert(afterSave.end(), {newest, before, DBData().findTheLastData(person, 3)});
        }
        db().executeUpdate("UPDATE Data SET valid = valid WHERE 0");  // a write: nothing remembered
        std::vector<QVariantMap> readBack;
        for (const QString& person : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("01")}) {
            const auto [newest, before] = DBData().findTheLastTwo(person);
            readBack.insert(readBack.end(), {newest, before, DBData().findTheLastData(person, 3)});
        }
        ASSERT_EQ(afterSave.size(), readBack.size());
        for (size_t i = 0; i < readBack.size(); ++i)
            EXPECT_EQ(typedValues(afterSave[i]), typedValues(readBack[i])) << c.what << ", row " << i;
    }
}

TEST_F(DBDataTest, ScoresBodyAgeAndZeroing)
{
    const int id = save(measurement("1", "2015-06-01 08:00:00"), "1");
    QVariantMap full = measurement("1", "2015-06-01 09:00:00");
    for (const char* key : {"subfat", "visfat", "water", "bmr", "bodyage", "muscle", "bone", "sinew", "protein",
                            "body_shape", "fat_free_weight"})
        full.insert(key, "12.5");
    const int second = save(full, "1");

    DBData data;
    data.saveUserDataForScore("91.5", QString::number(id));
    data.saveBodyAgeForScore("33", QString::number(id));
    data.updateUserDataFor0Score(QString::number(second));

    EXPECT_EQ(column("Data", "score"), (QStringList{"91.5", "0"}));
    EXPECT_EQ(column("Data", "bodyage"), (QStringList{"33", "0"}));
    for (const char* zeroed : {"subfat", "visfat", "water", "bmr", "muscle", "bone", "sinew", "protein",
                               "body_shape", "fat_free_weight"})
        EXPECT_EQ(column("Data", zeroed).at(1), "0") << zeroed;
    EXPECT_EQ(column("Data", "bodyfat").at(1), "20.1");
}

TEST_F(DBDataTest, DeletingByTimeTouchesOnlyThatPerson)
{
    save(measurement("1", "2015-06-01 08:00:00"), "1");
    save(measurement("2", "2015-06-01 08:00:00"), "2");
    DBData().deleteDataWithDataTime("2015-06-01 08:00:00", "1");
    EXPECT_EQ(column("Data", "userid"), QStringList{"2"});
}

TEST_F(DBDataTest, DeletingNewerUploadedRowsKeepsWhatIsNotUploaded)
{
    auto saveWithServerId = [&](const QString& user, const QString& date, const QString& serverId) {
        QVariantMap record = measurement(user, date);
        record.insert("serverID", serverId);
        save(record, user);
    };
    saveWithServerId("1", "2015-06-01 08:00:00", "11");  // the latest download itself
    saveWithServerId("1", "2015-06-02 08:00:00", "12");  // newer, uploaded: goes
    saveWithServerId("1", "2015-06-03 08:00:00", "0");   // newer, not uploaded: stays
    saveWithServerId("2", "2015-06-04 08:00:00", "14");  // another person: stays
    DBData().deleteDataWithTheLastDataTime("2015-06-01 08:00:00", "1");
    EXPECT_EQ(column("Data", "serverID"), (QStringList{"11", "0", "14"}));
}

TEST_F(DBDataTest, UploadListAndServerIdWriteBack)
{
    save(measurement("1", "2015-06-03 08:00:00"), "1");
    save(measurement("2", "2015-06-01 08:00:00"), "2");
    QVariantMap uploaded = measurement("1", "2015-06-02 08:00:00");
    uploaded.insert("serverID", "77");
    save(uploaded, "1");

    DBData data;
    const MeasurementRows pending = data.WantToUpdateData();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].date, "2015-06-01 08:00:00");
    EXPECT_EQ(pending[0].id, 2);
    EXPECT_EQ(pending[1].date, "2015-06-03 08:00:00");

    EXPECT_EQ(data.DoUpdateData({}), 0);
    const qint64 last = data.DoUpdateData({QVariantMap{{"id", "2"}, {"serverID", "501"}, {"date", "2015-06-01 08:00:05"}},
                                           QVariantMap{{"id", "1"}, {"serverID", "n/a"}, {"date", "2015-06-03 08:00:00"}}});
    EXPECT_EQ(last, 501) << "the entry out of form wrote nothing";
    EXPECT_EQ(column("Data", "serverID"), (QStringList{"0", "501", "77"}));
    EXPECT_EQ(column("Data", "date").at(1), "2015-06-01 08:00:05");
    // A server id that is not a number leaves the row waiting for upload.
    ASSERT_EQ(data.WantToUpdateData().size(), 1u);
}

// A server's answer marks a row sent only with a server id and a time in their forms: a row left
// without its time could never be sent again (the server refuses an empty time), one given a
// negative id never at all, and a text far longer than a time is no time.
TEST_F(DBDataTest, WriteBackTakesOnlyAServerIdAndATimeInTheirForms)
{
    struct Case {
        const char* what;
        QVariant serverId;
        QVariant date;
        bool written;
    };
    const std::vector<Case> cases{
        {"id and time", "502", "2015-06-03 08:00:07", true},
        {"id as a JSON number", qint64(503), "2015-06-03 08:00:07", true},
        {"no time", "504", QVariant(), false},
        {"null time", "504", NullMarker::value(), false},
        {"empty time", "504", "", false},
        {"a day without its time", "504", "2015-06-03", false},
        {"no time at all", "504", "x", false},
        {"a hundred kilobytes", "504", QString(100 * 1024, u'9'), false},
        {"a time before any measurement", "504", "1013-06-03 08:00:00", false},
        {"a negative id", "-5", "2015-06-03 08:00:07", false},
        {"an id with letters", "1x", "2015-06-03 08:00:07", false},
        {"a broken id", "7.5", "2015-06-03 08:00:07", false},
        {"id 0", "0", "2015-06-03 08:00:07", false},
        {"a null id", NullMarker::value(), "2015-06-03 08:00:07", false},
    };
    int second = 0;
    for (const Case& c : cases) {
        const QString time = QStringLiteral("2015-06-03 09:00:%1").arg(++second, 2, 10, QLatin1Char('0'));
        const int row = save(measurement("1", time), "1");
        DBData().DoUpdateData({QVariantMap{{"id", QString::number(row)}, {"serverID", c.serverId}, {"date", c.date}}});
        SqliteResultSet stored = db().executeQuery("SELECT serverID, date FROM Data WHERE id = ?", {row});
        ASSERT_TRUE(stored.next()) << c.what;
        if (c.written) {
            EXPECT_EQ(stored.stringForColumnIndex(0), NumberText::describe(c.serverId)) << c.what;
            EXPECT_EQ(stored.stringForColumnIndex(1), c.date.toString()) << c.what;
        } else {
            EXPECT_EQ(stored.stringForColumnIndex(0), "0") << c.what;
            EXPECT_EQ(stored.stringForColumnIndex(1), time) << c.what;
        }
    }
}

// The upload identifiers of answered rows are let go right after the write-back, without waiting
// for the disk: the write-back itself must be on the disk when it returns.
TEST_F(DBDataTest, ServerIdWriteBackIsOnTheDiskWhenItReturns)
{
    save(measurement("1", "2015-06-03 08:00:00"), "1");
    save(measurement("1", "2015-06-04 08:00:00"), "1");
    DBData data;
    // The new store is kept on the disk by the flush thread first: only what follows is counted.
    DiskFlush::finish();
    long long before = diskWaits();
    data.DoUpdateData({});
    EXPECT_EQ(diskWaits() - before, 0) << "nothing to write, nothing to wait for";
    before = diskWaits();
    data.DoUpdateData({QVariantMap{{"id", "1"}, {"serverID", "501"}, {"date", "2015-06-03 08:00:05"}}});
    EXPECT_GE(diskWaits() - before, 1);
    before = diskWaits();
    data.updateUserDataFor0Score("501");
    EXPECT_EQ(diskWaits() - before, 0) << "the store's other writes wait as before";

    EXPECT_EQ(data.rowsWithServerIds({1, 2, 3}), QSet<qint64>{1}) << "row 2 waits, row 3 is not there";
    EXPECT_TRUE(data.rowsWithServerIds({}).isEmpty());
}

TEST_F(DBDataTest, DayValidation)
{
    save(measurement("1", "2015-06-01 08:00:00"), "1");
    save(measurement("1", "2015-06-01 21:00:00"), "1");
    DBData data;
    EXPECT_FALSE(data.ValidDayUData("2015-06-01", "1"));
    data.DoValidDayUData("2015-06-01", "1");
    EXPECT_TRUE(data.ValidDayUData("2015-06-01", "1"));
    EXPECT_EQ(column("Data", "date"), (QStringList{"2015-06-01 08:00:00", "2015-06-01"}));
}

TEST_F(DBDataTest, FieldQueriesAcceptOnlyColumnsOfTheTable)
{
    save(measurement("1", "2015-06-01 08:00:00", "60.0"), "1");
    save(measurement("1", "2015-06-01 20:00:00", "60.4"), "1");
    save(measurement("1", "2015-06-03 08:00:00", "61.0"), "1");
    DBData data;
    EXPECT_EQ(data.findUserDataWithFieldForChart("2015-06-01", "2015-06-03", "weight", "1"),
              (QStringList{"61.0", "60.4", "60.0"}));
    const QVariantList days = data.findUserDataWithFieldForTable("2015-06-01", "2015-06-02", "weight", "1");
    ASSERT_EQ(days.size(), 1);
    EXPECT_EQ(days[0].toMap(), (QVariantMap{{"value", "60.4"}, {"date", "2015-06-01"}}));
    EXPECT_TRUE(data.findUserDataWithFieldForChart("2015-06-01", "2015-06-03", "weight FROM User --", "1").isEmpty());
    EXPECT_EQ(data.findUserDataForHistory("1").size(), 3);
    EXPECT_EQ(DBData::getTheFloat("60.45kg"), "60.5");
}

// --- owner matching ---

struct Person {
    QString nickName;
    QString usertype;
    QString lastWeight;      // empty: never measured
    QString lastResistance;
};

struct MatchCase {
    const char* what;
    std::vector<Person> household;
    double weight;
    int resistance;
    int multiple;
    int allWithin;
    QStringList expected;  // nick names, in order
};

class OwnerMatchingTest : public DBDataTest
{
protected:
    void prepare(const std::vector<Person>& household)
    {
        int serverId = 100;
        for (const Person& p : household) {
            DBUser().saveUserInfo({{"nick_name", p.nickName}, {"serverID", QString::number(++serverId)},
                                   {"usertype", p.usertype}},
                                  -1);
            const QString id = QString::number(db().lastInsertRowId());
            if (p.lastWeight.isEmpty())
                continue;
            QVariantMap older = measurement(id, "2015-05-01 08:00:00", "99.0");
            save(older, id);
            QVariantMap last = measurement(id, "2015-06-01 08:00:00", p.lastWeight);
            last.insert("resistance", p.lastResistance);
            save(last, id);
        }
    }
};

TEST_F(OwnerMatchingTest, DecisionTable)
{
    const std::vector<MatchCase> cases{
        {"both close, no impedance test", {{"a", "1", "60.0", "500"}, {"b", "1", "61.5", "560"}}, 60.4, 520, 0, 0, {"a", "b"}},
        {"both close, both impedances fit", {{"a", "1", "60.0", "500"}, {"b", "1", "61.5", "560"}}, 60.4, 520, 1, 0, {"a", "b"}},
        {"impedance gap 50 fits, 110 does not", {{"a", "1", "60.0", "500"}, {"b", "1", "61.5", "560"}}, 60.4, 450, 1, 0, {"a"}},
        {"second too far by weight", {{"a", "1", "60.0", "500"}, {"b", "1", "64.0", "500"}}, 60.4, 500, 0, 0, {"a"}},
        {"both far: the whole sorted list", {{"a", "1", "50.0", "500"}, {"b", "1", "70.0", "500"}}, 60.4, 500, 0, 0, {"b", "a"}},
        {"a gap of exactly 3.0 does not fit", {{"a", "1", "70.0", "500"}}, 73.0, 500, 0, 0, {}},
        {"a single close person", {{"a", "1", "70.0", "500"}}, 72.9, 900, 0, 0, {"a"}},
        {"single person, impedance gap 50", {{"a", "1", "70.0", "500"}}, 70.0, 550, 1, 0, {"a"}},
        {"single person, impedance gap 51", {{"a", "1", "70.0", "500"}}, 70.0, 551, 1, 0, {}},
        {"never measured: the gap is the whole weight", {{"a", "1", "", ""}}, 2.5, 0, 0, 0, {"a"}},
        {"babies are never candidates", {{"baby", "3", "60.0", "500"}, {"a", "1", "75.0", "500"}}, 60.0, 500, 0, 0, {}},
        {"all within 3.0, numeric order",
         {{"a", "1", "62.0", "500"}, {"b", "1", "72.0", "500"}, {"c", "1", "60.5", "500"}}, 60.0, 500, 0, 1, {"c", "a"}},
        {"all within, whatever the impedance", {{"a", "1", "60.0", "100"}}, 60.0, 900, 1, 1, {"a"}},
        {"nobody close with all-within", {{"a", "1", "80.0", "500"}}, 60.0, 500, 0, 1, {}},
        // A member whose weighings the phone does not hold (after a sign-in) may own any reading:
        // the household is offered it, closest first, and nobody gets it alone.
        {"an unknown member: the close one is not alone",
         {{"a", "1", "60.0", "500"}, {"new", "1", "", ""}}, 60.4, 500, 0, 0, {"a", "new"}},
        {"an unknown member, impedances fitting one",
         {{"a", "1", "60.0", "500"}, {"b", "1", "61.5", "560"}, {"new", "1", "", ""}}, 60.4, 450, 1, 0,
         {"a", "b", "new"}},
        {"an unknown member, all-within: everyone is computed",
         {{"a", "1", "60.0", "500"}, {"b", "1", "80.0", "500"}, {"new", "1", "", ""}}, 60.4, 500, 0, 1,
         {"a", "b", "new"}},
        {"an unknown baby changes nothing", {{"a", "1", "60.0", "500"}, {"baby", "3", "", ""}}, 60.4, 500, 0, 0, {"a"}},
    };
    for (const MatchCase& c : cases) {
        db().executeUpdate("DELETE FROM User");
        db().executeUpdate("DELETE FROM Data");
        prepare(c.household);
        const QVariantList result = DBData().findAllUsersCloseWeight(c.weight, c.resistance, c.multiple, c.allWithin);
        QStringList names;
        for (const QVariant& entry : result)
            names.append(entry.toMap().value("nick_name").toString());
        EXPECT_EQ(names, c.expected) << c.what;
    }
}

TEST_F(OwnerMatchingTest, EntriesCarryTheGapsAsOneDecimalTexts)
{
    prepare({{"a", "1", "60.0", "500"}});
    const QVariantList result = DBData().findAllUsersCloseWeight(60.44, 520, 0, 0);
    ASSERT_EQ(result.size(), 1);
    const QVariantMap entry = result[0].toMap();
    EXPECT_EQ(entry.value("weight"), QVariant("60.0"));
    EXPECT_EQ(entry.value("dif"), QVariant("0.4"));
    EXPECT_EQ(entry.value("resistanceDif"), QVariant("20.0"));
    EXPECT_EQ(entry.value("serverID"), QVariant("101"));
}

TEST(DBDataSortTest, GapsSortAsNumbers)
{
    const QVariantList sorted =
        DBData::arraySort({QVariantMap{{"dif", "10.5"}}, QVariantMap{{"dif", "2.0"}}, QVariantMap{{"dif", "9.9"}}});
    QStringList gaps;
    for (const QVariant& entry : sorted)
        gaps.append(entry.toMap().value("dif").toString());
    EXPECT_EQ(gaps, (QStringList{"2.0", "9.9", "10.5"}));
}

} // namespace
