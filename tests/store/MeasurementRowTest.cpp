// The unsent rows read as typed rows: every text exactly as stored, NULL apart from the empty
// text, and each row the same as the dictionary the row's columns make.
#include "platform/foundation/NullMarker.h"
#include "store/DBData.h"
#include "store/QuenvarDB.h"
#include "support/QtPrinters.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace StoreTestSupport;

namespace {

// A stored row in date order; nothing (an invalid QVariant) stores NULL.
struct StoredWeight {
    const char* what;
    QVariant weight;
    QVariant bodyShape;
    QString readWeight;  // null for NULL
};

void insertUnsent(int day, const QVariant& weight, const QVariant& bodyShape)
{
    ASSERT_TRUE(db().executeUpdate(
        QStringLiteral("INSERT INTO Data(userid, user_serverID, serverID, date, weight, body_shape, usertype) "
                       "VALUES ('1', '42', '0', ?, ?, ?, '0')"),
        {QStringLiteral("2015-06-%1 07:00:00").arg(day, 2, 10, QLatin1Char('0')), weight, bodyShape}));
}

} // namespace

class MeasurementRowReadTest : public ::testing::Test
{
protected:
    void SetUp() override { QuenvarDB().createDataBase(); }
};

TEST_F(MeasurementRowReadTest, ConsecutiveRowsKeepTheirOwnTextsNullsAndEmptyTexts)
{
    // Consecutive rows share equal texts: a value must never carry over to the next row.
    const std::vector<StoredWeight> rows{
        {"as typed, trailing zero", QStringLiteral("60.50"), QStringLiteral("5"), QStringLiteral("60.50")},
        {"the same again", QStringLiteral("60.50"), QStringLiteral("5"), QStringLiteral("60.50")},
        {"a shorter text", QStringLiteral("60.5"), QStringLiteral("5"), QStringLiteral("60.5")},
        {"NULL after a text", QVariant(), QVariant(), QString()},
        {"empty after NULL", QStringLiteral(""), QStringLiteral(""), QStringLiteral("")},
        {"NULL after empty", QVariant(), QStringLiteral(""), QString()},
        {"leading zero", QStringLiteral("075"), QStringLiteral("标准"), QStringLiteral("075")},
        {"Chinese of the same byte length", QStringLiteral("六"), QStringLiteral("标准"), QStringLiteral("六")},
        {"Chinese differing in one character", QStringLiteral("七"), QStringLiteral("偏胖"), QStringLiteral("七")},
        {"a number bound as a number", 61.25, 3, QStringLiteral("61.25")},
        {"spaces kept", QStringLiteral(" 62 "), QStringLiteral("5"), QStringLiteral(" 62 ")},
    };
    for (size_t i = 0; i < rows.size(); ++i)
        insertUnsent(int(i) + 1, rows[i].weight, rows[i].bodyShape);

    const MeasurementRows read = DBData().WantToUpdateData();
    ASSERT_EQ(read.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const MeasurementRow& row = read.at(i);
        EXPECT_EQ(row.weight, rows[i].readWeight) << rows[i].what;
        EXPECT_EQ(row.weight.isNull(), rows[i].readWeight.isNull()) << rows[i].what;
        EXPECT_EQ(row.id, qint64(i) + 1) << rows[i].what;
        EXPECT_TRUE(row.subfat.isNull()) << "a column never written is NULL: " << rows[i].what;
    }
    EXPECT_EQ(read.at(6).body_shape, "标准");
    EXPECT_EQ(read.at(8).body_shape, "偏胖");
    EXPECT_EQ(read.at(9).body_shape, "3");
    EXPECT_TRUE(read.at(4).body_shape.isEmpty() && !read.at(4).body_shape.isNull());
}

TEST_F(MeasurementRowReadTest, EachRowIsTheDictionaryOfItsColumns)
{
    insertUnsent(1, QStringLiteral("60.50"), QVariant());
    insertUnsent(2, QStringLiteral(""), QStringLiteral("标准"));
    ASSERT_TRUE(db().executeUpdate(
        QStringLiteral("UPDATE Data SET bodyfat = '18.90', subfat = '', visfat = '7', water = '55.0', bmr = '1400', "
                       "bodyage = '30', muscle = '40.0', bmi = '21.0', bone = '2.5', score = '88.0', height = '175', "
                       "gender = '1', birthday = '1985-02-03', scale_type = '4', waistline = '80', hip = '92', "
                       "resistance = '500', second_resistance = '0', sinew = '46.0', protein = '18.0', "
                       "fat_free_weight = '48.7', valid = '1' WHERE id = 2")));

    // The rows as a dictionary of every column of the table would hold them.
    QList<QVariantMap> dictionaries;
    SqliteResultSet rs = db().executeQuery(QStringLiteral("SELECT * FROM Data ORDER BY date"));
    while (rs.next())
        dictionaries.append(rs.resultDictionary());

    const MeasurementRows rows = DBData().WantToUpdateData();
    ASSERT_EQ(rows.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(rows.at(i).toRecord(), dictionaries.at(i)) << "row " << i;
        for (auto column = dictionaries.at(i).cbegin(); column != dictionaries.at(i).cend(); ++column)
            EXPECT_EQ(rows.at(i).value(column.key()), column.value()) << column.key().toStdString();
    }
    EXPECT_TRUE(NullMarker::is(rows.at(0).value("body_shape")));
    EXPECT_EQ(rows.at(0).value("id"), QVariant(qint64(1))) << "the row id stays a number";
    EXPECT_FALSE(rows.at(0).value("mac").isValid()) << "not a column";
}
