// A measurement row and what its save still owes are written together or not at all.
#include "store/DBSaveSteps.h"
#include "store/QuenvarDB.h"
#include "support/QtPrinters.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

using namespace StoreTestSupport;

namespace {

QVariantMap owedRow(const QString& date)
{
    return {{"userid", "1"}, {"weight", "60.0"}, {"date", date}, {"serverID", "0"}};
}

const QList<DBSaveSteps::Step> kOwed{{0, "health", {{"identity", "5b3c"}, {"values", QStringList{"0", "1", "60.0"}}}},
                                     {0, "history", {{"weight", "60.0"}}}};

} // namespace

class DBSaveStepsTest : public ::testing::Test
{
protected:
    void SetUp() override { QuenvarDB().createDataBase(); }
};

TEST_F(DBSaveStepsTest, TheStepsAreKeptWithTheirRowUntilEachIsDone)
{
    const int row = DBSaveSteps().saveRowOwing(owedRow("2015-06-01 08:00:00"), "1", kOwed);
    ASSERT_NE(row, 0);
    const QList<DBSaveSteps::Step> owed = DBSaveSteps().owed();
    ASSERT_EQ(owed.size(), 2);
    EXPECT_EQ(owed.at(0).dataId, row);
    EXPECT_EQ(owed.at(0).name, "health");
    EXPECT_EQ(owed.at(0).detail.value("values").toStringList(), (QStringList{"0", "1", "60.0"}));
    EXPECT_EQ(owed.at(1).detail, kOwed.at(1).detail);

    DBSaveSteps().done(row, "health");
    ASSERT_EQ(DBSaveSteps().owed().size(), 1);
    EXPECT_EQ(DBSaveSteps().owed().first().name, "history");
}

// Several steps marked at once go together, and only those of that row.
TEST_F(DBSaveStepsTest, StepsMarkedTogetherGoOnlyForTheirRow)
{
    const QList<DBSaveSteps::Step> three = kOwed + QList<DBSaveSteps::Step>{{0, "week", {{"userid", "1"}}}};
    const int first = DBSaveSteps().saveRowOwing(owedRow("2015-06-01 08:00:00"), "1", three);
    const int second = DBSaveSteps().saveRowOwing(owedRow("2015-06-02 08:00:00"), "1", three);
    ASSERT_TRUE(first != 0 && second != 0);

    struct Case {
        QStringList marked;
        QStringList left;  // of the first row
    };
    const Case cases[] = {
        {{}, {"health", "history", "week"}},
        {{"history", "week"}, {"health"}},
        {{"health", "nothing of the kind"}, {}},
    };
    for (const Case& c : cases) {
        DBSaveSteps().done(first, c.marked);
        QStringList left;
        int ofSecond = 0;
        for (const DBSaveSteps::Step& step : DBSaveSteps().owed()) {
            if (step.dataId == first)
                left.append(step.name);
            else
                ++ofSecond;
        }
        EXPECT_EQ(left, c.left) << c.marked.join(',').toStdString();
        EXPECT_EQ(ofSecond, 3);
    }
}

TEST_F(DBSaveStepsTest, NeitherIsKeptWhenEitherCannotBe)
{
    ASSERT_NE(DBSaveSteps().saveRowOwing(owedRow("2015-06-01 08:00:00"), "1", kOwed), 0);
    EXPECT_EQ(DBSaveSteps().saveRowOwing(owedRow("2015-06-01 08:00:00"), "1", kOwed), 0) << "already stored";
    EXPECT_EQ(rowCount("SaveStep"), 2);

    // The steps cannot be written: the row goes too.
    ASSERT_TRUE(db().executeUpdate(QStringLiteral("DROP TABLE SaveStep")));
    EXPECT_EQ(DBSaveSteps().saveRowOwing(owedRow("2015-06-02 08:00:00"), "1", kOwed), 0);
    EXPECT_EQ(rowCount("Data"), 1);
    EXPECT_FALSE(db().inTransaction());
}

TEST_F(DBSaveStepsTest, InsideAnOpenTransactionItsEndDecidesForBoth)
{
    ASSERT_TRUE(db().beginTransaction());
    EXPECT_NE(DBSaveSteps().saveRowOwing(owedRow("2015-06-01 08:00:00"), "1", kOwed), 0);
    EXPECT_TRUE(db().inTransaction()) << "left open for its owner";
    ASSERT_TRUE(db().rollback());
    EXPECT_EQ(rowCount("Data"), 0);
    EXPECT_EQ(rowCount("SaveStep"), 0);
}
