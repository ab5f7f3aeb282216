// The merged diary list in its light form: what it shows and gives back is the list it was made
// from, through its bytes as well, and bytes that are not a whole list of its layout are refused.
#include "DiaryFixture.h"

#include "diary/rules/MoodDiaryList.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace DiaryFixture;

namespace {

struct Lists {
    const char* name;
    QVariantList sections;
};

QList<Lists> lists()
{
    QVariantMap fewer = entry("2015-03-06 09:00:00", 8);
    fewer.remove("measurement_id");
    QVariantMap extra = entry("2015-03-06 08:00:00", -1);
    extra.insert("upload_sent", "1");
    extra.insert("content", QString::fromUtf8("多行\n<记录> & \"引号\" 😀"));
    extra.insert("weather_type", QString());
    QVariantMap numbers = entry("2015-03-05 10:00:00", 6);
    numbers.insert("diary_id", 6);
    numbers.insert("mood_type", 2.5);
    numbers.insert("photos", QVariantList{QVariantMap{{"url", "a.png"}}, QString()});
    return {
        {"nothing", {}},
        {"texts only, entries of three shapes, a repeated day",
         {QVariantList{entry("2015-03-07 21:00:00", 3), entry("2015-03-07 08:00:00", 2)}, QVariantList{fewer, extra},
          QVariantList{entry("2015-03-07 07:00:00", 1)}}},
        {"values that are no texts", {QVariantList{entry("2015-03-06 10:00:00", 7), numbers, entry("2015-03-05 08:00:00", 5)}}},
        {"an entry that is no record, a section that is no list, an empty section",
         {QVariantList{entry("2015-03-07 08:00:00", 2), QString("stray"), QVariantList{1, 2}}, QString("no section"),
          QVariantList{}, QVariantList{entry("2015-03-01 08:00:00", 1)}}},
    };
}

void expectShows(const MoodDiaryList& list, const QVariantList& sections)
{
    EXPECT_EQ(list.sections(), sections);
    ASSERT_EQ(list.sectionCount(), sections.size());
    EXPECT_EQ(list.isEmpty(), sections.isEmpty());
    for (int s = 0; s < sections.size(); ++s) {
        // A section that is no list has no rows (though QVariant would make one of a text's letters).
        const QVariantList rows = sections.at(s).typeId() == QMetaType::QVariantList ? sections.at(s).toList() : QVariantList();
        ASSERT_EQ(list.rowCount(s), rows.size()) << "section " << s;
        for (int r = 0; r < rows.size(); ++r) {
            const QVariantMap stored = rows.at(r).toMap();
            EXPECT_EQ(list.entry(s, r), stored) << s << "/" << r;
            for (const QString key : {"local_created_at", "content", "diary_id", "mood_type", "measurement_id", "absent"})
                EXPECT_EQ(list.text(s, r, key), stored.value(key).toString()) << s << "/" << r << " " << key.toStdString();
        }
        EXPECT_EQ(list.entry(s, int(rows.size())), QVariantMap());
        EXPECT_EQ(list.text(s, -1, u"local_created_at"), QString());
    }
    EXPECT_EQ(list.rowCount(-1), 0);
    EXPECT_EQ(list.rowCount(int(sections.size())), 0);
    EXPECT_EQ(list.entry(int(sections.size()), 0), QVariantMap());
}

} // namespace

TEST(MoodDiaryListTest, ShowsAndGivesBackTheListItWasMadeFromAndTheSameThroughItsBytes)
{
    for (const Lists& c : lists()) {
        SCOPED_TRACE(c.name);
        const MoodDiaryList made = MoodDiaryList::fromSections(c.sections);
        expectShows(made, c.sections);
        ASSERT_FALSE(made.bytes().isEmpty());
        const std::optional<MoodDiaryList> read = MoodDiaryList::fromBytes(made.bytes());
        ASSERT_TRUE(read.has_value());
        expectShows(*read, c.sections);
    }
}

TEST(MoodDiaryListTest, BytesCutShortLengthenedOrDamagedAreRefused)
{
    const QVariantList sections = lists().at(3).sections;
    const QByteArray bytes = MoodDiaryList::fromSections(sections).bytes();
    for (qsizetype cut = 0; cut < bytes.size(); ++cut)
        ASSERT_FALSE(MoodDiaryList::fromBytes(bytes.left(cut))) << "cut to " << cut << " of " << bytes.size();
    EXPECT_FALSE(MoodDiaryList::fromBytes(bytes + QByteArray(4, '\0')));

    // Each word of the block set to a number past anything it may count or name.
    const auto withWord = [&bytes](qsizetype at, quint32 value) {
        QByteArray damaged = bytes;
        std::memcpy(damaged.data() + at, &value, sizeof value);
        return damaged;
    };
    const auto wordAt = [&bytes](qsizetype at) {
        quint32 value = 0;
        std::memcpy(&value, bytes.constData() + at, sizeof value);
        return value;
    };
    // Past the magic, the text count and the texts, each a length and its UTF-16 units.
    qsizetype textsEnd = 8;
    for (quint32 t = 0; t < wordAt(4); ++t)
        textsEnd += 4 + 2 * qsizetype(wordAt(textsEnd));
    ASSERT_EQ(wordAt(textsEnd), quint32(sections.size()));
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const QList<Case> cases{
        {"another magic", withWord(0, 0x514d444c)},
        {"more texts than the block holds", withWord(4, 0x7fffffff)},
        {"a text longer than the block", withWord(8, 0x10000000)},
        {"more sections than the block holds", withWord(textsEnd, 0x7fffffff)},
        {"a first section of more rows than the block holds", withWord(textsEnd + 4, 0x7fffffff)},
        {"a first entry of more fields than the block holds", withWord(textsEnd + 8, 0x7fffffff)},
        {"a key past the texts", withWord(textsEnd + 12, 0x7fffffff)},
        {"a value past the texts", withWord(textsEnd + 16, 0x7fffffff)},
        {"a value naming an item kept whole that is not there", withWord(textsEnd + 16, 0x80000040)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(MoodDiaryList::fromBytes(c.bytes));
    }
    EXPECT_FALSE(MoodDiaryList::fromBytes("noise"));
}
