// The per-user history caches: out of the preferences, each user's in a file of its own.
#include "platform/foundation/AppHome.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "store/HistoryCacheFiles.h"
#include "store/PackedTextRows.h"
#include "store/ParsedMonthFiles.h"
#include "store/QuenvarDB.h"
#include "store/SignOutWipe.h"
#include "support/QtPrinters.h"

#include "probes/DiskWaitCounter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

QVariantMap cacheOf(const QString& day, const QString& weight)
{
    const QStringList row{"0", day + " 07:30:00", "152", "18.1", weight, "22.3", "21.5", "6", "55.2", "33",
                          "40.2", "26", "2", "172", "1990-04-02", "1", "0", "86", "80", "95", "480", "0",
                          "4", "0", "0", "0"};
    return QVariantMap{{day, QVariantList{QVariant(row)}}};
}

QByteArray preferencesText()
{
    QFile file(AppHome::filePath(QStringLiteral("preferences.ini")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The user's days with every day's rows as lists of texts, however the cache holds them.
QVariantMap storedDays(const QString& key)
{
    QVariantMap days = HistoryCacheFiles::days(key);
    for (QVariant& day : days)
        day = PackedTextRows::unpacked(day);
    return days;
}

// What a new process of the app sees: everything read again from the files.
void restart() { AppHome::setPath(AppHome::path()); }

class HistoryCacheFilesTest : public ::testing::Test
{
protected:
    void SetUp() override { QuenvarDB().createDataBase(); }
};

TEST_F(HistoryCacheFilesTest, CachesAnOlderVersionKeptInThePreferencesMoveIntoTheirFiles)
{
    // What an older version left: two users' caches among other settings.
    UserDefaults& defaults = UserDefaults::standard();
    defaults.setObject(cacheOf("2024-03-01", "61.0"), "Default_HaveHistoryMeasurement88");
    defaults.setObject(cacheOf("2024-03-02", "72.5"), "Default_HaveHistoryMeasurement89");
    defaults.setBool(true, "historyDataHaveDownload88");
    defaults.setObject(QStringLiteral("kcal"), "heatQuantityUnit");
    defaults.synchronize();
    restart();

    HistoryCacheFiles::moveOutOfPreferences();

    EXPECT_EQ(storedDays("Default_HaveHistoryMeasurement88"), cacheOf("2024-03-01", "61.0"));
    EXPECT_EQ(storedDays("Default_HaveHistoryMeasurement89"), cacheOf("2024-03-02", "72.5"));
    EXPECT_FALSE(preferencesText().contains("Default_HaveHistoryMeasurement")) << "the keys left the file";
    EXPECT_TRUE(defaults.boolForKey("historyDataHaveDownload88"));
    EXPECT_EQ(defaults.stringForKey("heatQuantityUnit"), "kcal");

    restart();
    EXPECT_EQ(storedDays("Default_HaveHistoryMeasurement88"), cacheOf("2024-03-01", "61.0"))
        << "kept across starts";
}

TEST_F(HistoryCacheFilesTest, TheFirstReadMovesTheCachesWithoutAnExplicitMove)
{
    UserDefaults::standard().setObject(cacheOf("2024-03-01", "61.0"), "Default_HaveHistoryMeasurement88");
    UserDefaults::standard().synchronize();
    restart();

    EXPECT_TRUE(HistoryCacheFiles::contains("Default_HaveHistoryMeasurement88"));
    EXPECT_EQ(storedDays("Default_HaveHistoryMeasurement88"), cacheOf("2024-03-01", "61.0"));
    EXPECT_FALSE(preferencesText().contains("Default_HaveHistoryMeasurement"));
}

TEST_F(HistoryCacheFilesTest, AMovedCacheIsNotBroughtBackByALaterMove)
{
    UserDefaults::standard().setObject(cacheOf("2024-03-01", "61.0"), "Default_HaveHistoryMeasurement88");
    UserDefaults::standard().synchronize();
    restart();
    HistoryCacheFiles::moveOutOfPreferences();
    // The user's newer cache, written after the move, survives the next start's move.
    HistoryCacheFiles::setDays(cacheOf("2024-03-05", "60.2"), "Default_HaveHistoryMeasurement88");

    restart();
    HistoryCacheFiles::moveOutOfPreferences();
    EXPECT_EQ(storedDays("Default_HaveHistoryMeasurement88"), cacheOf("2024-03-05", "60.2"));
}

TEST_F(HistoryCacheFilesTest, EachUserKeepsHisOwnCache)
{
    HistoryCacheFiles::setDays(cacheOf("2024-03-01", "61.0"), HistoryCacheFiles::keyForUser(88));
    HistoryCacheFiles::setDays(cacheOf("2024-03-02", "72.5"), HistoryCacheFiles::keyForUser("89"));
    HistoryCacheFiles::setDays(cacheOf("2024-03-03", "61.4"), HistoryCacheFiles::keyForUser(88));
    EXPECT_EQ(storedDays("Default_HaveHistoryMeasurement89"), cacheOf("2024-03-02", "72.5"));

    // Removing one user's cache leaves the other's.
    HistoryCacheFiles::setDays(QVariant(), HistoryCacheFiles::keyForUser(89));
    restart();
    EXPECT_FALSE(HistoryCacheFiles::contains("Default_HaveHistoryMeasurement89"));
    EXPECT_EQ(storedDays("Default_HaveHistoryMeasurement88"), cacheOf("2024-03-03", "61.4"));
    EXPECT_FALSE(preferencesText().contains("Default_HaveHistoryMeasurement")) << "nothing went to the preferences";
}

TEST_F(HistoryCacheFilesTest, AKeyThatCannotNameAFileOfTheFolderIsRefused)
{
    const QString outside = AppHome::documentFilePath("stolen");
    for (const QString& key : {QStringLiteral("Default_HaveHistoryMeasurement/../../stolen"),
                               QStringLiteral("Default_HaveHistoryMeasurement5/x"), QStringLiteral("stolen"),
                               QStringLiteral("Default_HaveHistoryMeasurement5\n")}) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_FALSE(HistoryCacheFiles::setDays(cacheOf("2024-03-01", "61.0"), key));
        EXPECT_TRUE(storedDays(key).isEmpty());
    }
    EXPECT_FALSE(QFile::exists(outside));
    EXPECT_FALSE(QFile::exists(AppHome::filePath("stolen")));
}

TEST_F(HistoryCacheFilesTest, SignOutWipesEveryUsersCacheAndANewAccountStartsEmpty)
{
    HistoryCacheFiles::setDays(cacheOf("2024-03-01", "61.0"), "Default_HaveHistoryMeasurement88");
    HistoryCacheFiles::setDays(cacheOf("2024-03-02", "72.5"), "Default_HaveHistoryMeasurement89");
    // Read once, so a copy kept in memory would be what a stale read returns.
    ASSERT_FALSE(storedDays("Default_HaveHistoryMeasurement88").isEmpty());

    QuenvarUserDefault::ClearAll();

    for (const char* key : {"Default_HaveHistoryMeasurement88", "Default_HaveHistoryMeasurement89"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(HistoryCacheFiles::contains(key));
        EXPECT_TRUE(storedDays(key).isEmpty());
    }
    EXPECT_FALSE(QDir(HistoryCacheFiles::folderPath()).exists());

    EXPECT_TRUE(HistoryCacheFiles::setDays(cacheOf("2024-04-01", "58.0"), "Default_HaveHistoryMeasurement90"));
    EXPECT_EQ(storedDays("Default_HaveHistoryMeasurement90"), cacheOf("2024-04-01", "58.0"));
}

// A weighing right after the wipe, of a user whose days this process knew: his cache starts
// from that weighing, on the screen and in the files.
TEST_F(HistoryCacheFilesTest, AChangeAfterTheWipeDoesNotBringBackTheWipedDays)
{
    const QString key = QStringLiteral("Default_HaveHistoryMeasurement88");
    ASSERT_TRUE(HistoryCacheFiles::changeDays(cacheOf("2024-03-01", "61.0"), key));
    ASSERT_FALSE(storedDays(key).isEmpty());

    QuenvarUserDefault::ClearAll();
    ASSERT_TRUE(HistoryCacheFiles::changeDays(cacheOf("2024-03-02", "60.5"), key));

    EXPECT_EQ(storedDays(key), cacheOf("2024-03-02", "60.5"));
    restart();
    EXPECT_EQ(storedDays(key), cacheOf("2024-03-02", "60.5")) << "the month's file";
}

TEST_F(HistoryCacheFilesTest, AChangeRewritesOnlyItsMonthAndTheFilesArePrivate)
{
    QVariantMap days = cacheOf("2024-03-01", "61.0");
    days.insert(cacheOf("2024-04-02", "61.5"));
    HistoryCacheFiles::setDays(days, "Default_HaveHistoryMeasurement88");
    const QDir folder(HistoryCacheFiles::folderPath() + "/Default_HaveHistoryMeasurement88");
    ASSERT_EQ(folder.entryList(QDir::Files), (QStringList{"2024-03", "2024-04"}));
    const QFileInfo march(folder.filePath("2024-03"));
    const QDateTime marchWritten = march.lastModified();
    const auto inodeOfMarch = march.birthTime();

    days.insert(cacheOf("2024-04-09", "60.9"));
    HistoryCacheFiles::setDays(days, "Default_HaveHistoryMeasurement88");
    EXPECT_EQ(QFileInfo(folder.filePath("2024-03")).lastModified(), marchWritten) << "March did not change";
    EXPECT_EQ(QFileInfo(folder.filePath("2024-03")).birthTime(), inodeOfMarch);

    days.remove("2024-03-01");
    HistoryCacheFiles::setDays(days, "Default_HaveHistoryMeasurement88");
    EXPECT_EQ(folder.entryList(QDir::Files), QStringList{"2024-04"}) << "a month without days has no file";
    restart();
    EXPECT_EQ(storedDays("Default_HaveHistoryMeasurement88"), days);

    for (const QString& file : folder.entryList(QDir::Files)) {
        const QFile::Permissions permissions = QFile::permissions(folder.filePath(file));
        EXPECT_EQ(permissions & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther), 0);
    }
}

// Weighings day after day change one month at a time, as the weighing does: a day added after
// the others, a day weighed again, a day before the others, a day gone. After each, the month's
// file holds what a whole write of its days holds, and a new process reads the days back.
TEST_F(HistoryCacheFilesTest, DaysChangedOneAtATimeLeaveTheMonthAWholeWriteWouldWrite)
{
    const QString key = QStringLiteral("Default_HaveHistoryMeasurement77");
    const QDir folder(HistoryCacheFiles::folderPath() + u'/' + key);
    QVariantMap expected;
    auto row = [](const QString& day, const QString& weight) { return cacheOf(day, weight).value(day).toList().first(); };
    struct Change {
        const char* what;
        QString day;
        std::function<QVariant(const QVariant& rows)> rows;  // the day's new rows from its old ones; none removes it
    };
    std::vector<Change> changes;
    for (int day = 3; day <= 26; ++day) {
        const QString date = QStringLiteral("2024-05-%1").arg(day, 2, 10, QChar(u'0'));
        changes.push_back({"a day after the others", date, [=](const QVariant&) { return cacheOf(date, "61.0").value(date); }});
        if (day % 5 == 0) {
            changes.push_back({"the same day weighed again", date, [=](const QVariant& rows) {
                                   QVariantList list = rows.toList();
                                   list.prepend(row(date, "60.5"));
                                   return QVariant(list);
                               }});
        }
        if (day % 7 == 0)
            changes.push_back({"a day before the others", "2024-05-01", [=](const QVariant&) { return cacheOf("2024-05-01", QString::number(day)).value("2024-05-01"); }});
        if (day % 9 == 0) {
            const QString gone = QStringLiteral("2024-05-%1").arg(day - 4, 2, 10, QChar(u'0'));
            changes.push_back({"a day gone from the middle", gone, [](const QVariant&) { return QVariant(); }});
        }
    }
    for (size_t i = 0; i < changes.size(); ++i) {
        const Change& c = changes[i];
        SCOPED_TRACE(std::string(c.what) + " " + c.day.toStdString() + ", change " + std::to_string(i));
        const QVariant rows = c.rows(expected.value(c.day));
        if (rows.isValid())
            expected.insert(c.day, rows);
        else
            expected.remove(c.day);
        ASSERT_TRUE(HistoryCacheFiles::changeDays({{c.day, rows}}, key));
        QFile file(folder.filePath("2024-05"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ASSERT_EQ(file.readAll(), PropertyList::toXml(expected));
    }
    restart();
    EXPECT_EQ(storedDays(key), expected);
}

// A day is filed in its month's file when its key starts "yyyy-MM-" in ASCII digits, and with
// the other days otherwise.
TEST_F(HistoryCacheFilesTest, DaysAreFiledByTheirMonthOrWithTheOtherDays)
{
    struct Case {
        const char* day;
        const char* file;
    };
    const std::vector<Case> cases{
        {"2024-03-01", "2024-03"}, {"2024-03-", "2024-03"},      {"2024-12-31 07:30", "2024-12"},
        {"2024-3-01", "other"},    {"2024-03", "other"},         {"2024/03/01", "other"},
        {"\uff12\uff10\uff12\uff14-03-01", "other"}, {"abcd-ef-gh", "other"}, {"", "other"},
    };
    const QString key = QStringLiteral("Default_HaveHistoryMeasurement7");
    const QDir folder(HistoryCacheFiles::folderPath() + u'/' + key);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        ASSERT_TRUE(HistoryCacheFiles::setDays(cacheOf(QString::fromUtf8(c.day), "61.0"), key));
        EXPECT_EQ(folder.entryList(QDir::Files), QStringList{QString::fromLatin1(c.file)});
        EXPECT_EQ(storedDays(key), cacheOf(QString::fromUtf8(c.day), "61.0"));
    }
}

// Each save replaces its file: another inode is another write.
ino_t inodeOf(const QString& path)
{
    struct stat st{};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// The cache every case starts from: two months of days and a day that is no date.
QVariantMap baseCache()
{
    QVariantMap base = cacheOf("2024-03-01", "61.0");
    base.insert(cacheOf("2024-03-05", "61.2"));
    base.insert(cacheOf("2024-04-02", "61.5"));
    base.insert("someday", QVariantList{QVariant(QStringList{"0", "someday"})});
    return base;
}

struct DaysChange {
    const char* what;
    QVariantMap changes;
    QStringList monthsWritten;
    bool fromCopy;  // the days read by a new process from the parsed months' copy
};

void PrintTo(const DaysChange& change, std::ostream* os)
{
    *os << change.what << (change.fromCopy ? ", read from the copy" : "");
}

std::vector<DaysChange> daysChanges()
{
    const QVariantMap base = baseCache();
    const std::vector<DaysChange> changes{
        {"a day of a new month", cacheOf("2024-05-01", "60.0"), {"2024-05"}, false},
        {"a day's rows replaced", cacheOf("2024-03-05", "59.0"), {"2024-03"}, false},
        {"a day removed", {{"2024-03-01", QVariant()}}, {"2024-03"}, false},
        {"the only day of a month removed", {{"2024-04-02", QVariant()}}, {"2024-04"}, false},
        {"a day never stored removed", {{"2024-06-01", QVariant()}}, {}, false},
        {"the same rows again", cacheOf("2024-04-02", "61.5"), {}, false},
        {"rows as read from a file", {{"2024-04-02", QVariantList{QVariant(QVariantList{"0", "2024-04-02 08:00:00"})}}}, {"2024-04"}, false},
        {"a day that is no date", {{"someday", QVariantList{}}}, {"other"}, false},
        {"days of two months", {{"2024-03-05", QVariant()}, {"2024-04-03", base.value("2024-04-02")}}, {"2024-03", "2024-04"}, false},
    };
    std::vector<DaysChange> all = changes;
    for (DaysChange change : changes) {
        change.fromCopy = true;
        all.push_back(change);
    }
    return all;
}

class HistoryCacheFilesChangeTest : public HistoryCacheFilesTest, public ::testing::WithParamInterface<DaysChange>
{
};

// Changing a few days stores what setting the whole cache with them changed stores, and writes
// only the months that changed: whether the days were set in this process or a new process read
// them from the parsed months' copy (where they stay packed until used).
TEST_P(HistoryCacheFilesChangeTest, ChangingSomeDaysStoresWhatSettingTheWholeCacheStores)
{
    const DaysChange& c = GetParam();
    const QVariantMap base = baseCache();
    const QString whole = QStringLiteral("Default_HaveHistoryMeasurement501");
    const QString changed = QStringLiteral("Default_HaveHistoryMeasurement502");
    ASSERT_TRUE(HistoryCacheFiles::setDays(base, whole));
    ASSERT_TRUE(HistoryCacheFiles::setDays(base, changed));
    if (c.fromCopy) {
        // One process parses the months and leaves the copy, the next reads it.
        restart();
        ASSERT_EQ(storedDays(whole), base);
        ASSERT_EQ(storedDays(changed), base);
        restart();
        ASSERT_TRUE(PackedTextRows::in(HistoryCacheFiles::days(whole).value("2024-03-01")));
        ASSERT_TRUE(PackedTextRows::in(HistoryCacheFiles::days(changed).value("2024-03-01")));
    }
    const QDir wholeFolder(HistoryCacheFiles::folderPath() + u'/' + whole);
    const QDir changedFolder(HistoryCacheFiles::folderPath() + u'/' + changed);
    QMap<QString, ino_t> inodes, wholeInodes;
    for (const QString& file : changedFolder.entryList(QDir::Files))
        inodes.insert(file, inodeOf(changedFolder.filePath(file)));
    for (const QString& file : wholeFolder.entryList(QDir::Files))
        wholeInodes.insert(file, inodeOf(wholeFolder.filePath(file)));

    QVariantMap days = base;
    for (auto change = c.changes.cbegin(); change != c.changes.cend(); ++change) {
        if (change->isValid())
            days.insert(change.key(), *change);
        else
            days.remove(change.key());
    }
    ASSERT_TRUE(HistoryCacheFiles::setDays(days, whole));
    ASSERT_TRUE(HistoryCacheFiles::changeDays(c.changes, changed));

    EXPECT_EQ(storedDays(changed), storedDays(whole));
    const QStringList files = wholeFolder.entryList(QDir::Files);
    ASSERT_EQ(changedFolder.entryList(QDir::Files), files);
    for (const QString& file : files) {
        QFile a(wholeFolder.filePath(file));
        QFile b(changedFolder.filePath(file));
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        EXPECT_EQ(b.readAll(), a.readAll()) << file.toStdString();
        if (inodes.contains(file))
            EXPECT_EQ(inodeOf(changedFolder.filePath(file)) != inodes.value(file), c.monthsWritten.contains(file))
                << file.toStdString();
        if (wholeInodes.contains(file))
            EXPECT_EQ(inodeOf(wholeFolder.filePath(file)) != wholeInodes.value(file), c.monthsWritten.contains(file))
                << file.toStdString() << " (the whole cache set)";
    }
    restart();
    EXPECT_EQ(storedDays(changed), storedDays(whole));
}

INSTANTIATE_TEST_SUITE_P(Changes, HistoryCacheFilesChangeTest, ::testing::ValuesIn(daysChanges()),
                         [](const ::testing::TestParamInfo<DaysChange>& info) {
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name + (info.param.fromCopy ? "_fromTheCopy" : "");
                         });

} // namespace

namespace {

void writeMonthFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QVariantMap withDays(QVariantMap days, const QVariantMap& more)
{
    days.insert(more);
    return days;
}

QByteArray monthFileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(HistoryCacheFilesTest, LeftoversOfAKilledWriteAndDamagedMonthsAreNotReadAsMonths)
{
    const QString key = HistoryCacheFiles::keyForUser(7);
    ASSERT_TRUE(HistoryCacheFiles::setDays(withDays(cacheOf("2026-12-01", "61.0"), cacheOf("2026-11-03", "60.2")), key));
    const QString folder = HistoryCacheFiles::folderPath() + u'/' + key;
    const QByteArray december = monthFileBytes(folder + QStringLiteral("/2026-12"));
    ASSERT_FALSE(december.isEmpty());
    // A write of December killed before its rename, holding an older first day of the month; and
    // a November file overwritten with garbage.
    QByteArray older = december;
    older.replace("61.0", "99.9");
    writeMonthFile(folder + QStringLiteral("/2026-12.17254.2"), older);
    writeMonthFile(folder + QStringLiteral("/2026-11"), QByteArray("\x01\x02 not a month"));
    restart();

    EXPECT_EQ(storedDays(key), cacheOf("2026-12-01", "61.0"))
        << "the leftover does not override its month, and the damaged month reads as missing";
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/2026-11.unreadable")));
    restart();
    EXPECT_EQ(storedDays(key), cacheOf("2026-12-01", "61.0")) << "nor the damaged month set aside";

    // A weighing in November writes the month again beside what was set aside.
    ASSERT_TRUE(HistoryCacheFiles::changeDays(cacheOf("2026-11-05", "60.8"), key));
    restart();
    EXPECT_EQ(storedDays(key), withDays(cacheOf("2026-12-01", "61.0"), cacheOf("2026-11-05", "60.8")));
}

// A day found in two month files (one copied over another by hand, say) is read as the later
// month holds it, whether the months come from their files or from the compact copy.
TEST_F(HistoryCacheFilesTest, ADayFiledInTwoMonthsIsReadAsTheLaterMonthHoldsIt)
{
    const QString key = HistoryCacheFiles::keyForUser(8);
    ASSERT_TRUE(HistoryCacheFiles::setDays(withDays(cacheOf("2026-12-01", "61.0"), cacheOf("2026-11-03", "60.2")), key));
    const QString folder = HistoryCacheFiles::folderPath() + u'/' + key;
    QByteArray misfiled = monthFileBytes(folder + QStringLiteral("/2026-12"));
    ASSERT_FALSE(misfiled.isEmpty());
    misfiled.replace("61.0", "99.9");
    writeMonthFile(folder + QStringLiteral("/2026-11"), misfiled);
    for (const char* read : {"parsing the months", "from the compact copy"}) {
        restart();
        EXPECT_EQ(storedDays(key), cacheOf("2026-12-01", "61.0")) << read;
    }
}

// A new process takes the months it finds unchanged from the compact copy the last one left, and
// parses the rest: what it reads is always what the month files hold, whatever happened to the
// copy or to a month behind its back.
TEST_F(HistoryCacheFilesTest, ANewProcessReadsWhatTheMonthFilesHoldWhateverHappenedToTheParsedCopy)
{
    const QString key = HistoryCacheFiles::keyForUser(9);
    const QString folder = HistoryCacheFiles::folderPath() + u'/' + key;
    const QString copy = folder + QStringLiteral("/.parsed");
    const QVariantMap stored = withDays(cacheOf("2026-12-01", "61.0"), cacheOf("2026-11-03", "60.2"));
    struct Case {
        const char* what;
        std::function<void()> damage;
        QVariantMap expected;
    };
    const std::vector<Case> cases{
        {"nothing changed", [] {}, stored},
        {"the copy is missing", [&] { QFile::remove(copy); }, stored},
        {"the copy is cut short", [&] { writeMonthFile(copy, monthFileBytes(copy).left(monthFileBytes(copy).size() / 2)); }, stored},
        // Its last row's texts then run past the end of the file.
        {"the copy lacks its last bytes", [&] { writeMonthFile(copy, monthFileBytes(copy).chopped(3)); }, stored},
        {"the copy is garbage", [&] { writeMonthFile(copy, QByteArray(400, '\xa7')); }, stored},
        // Its rows then no longer end where their day's block does.
        {"a text's length in the copy is wrong",
         [&] {
             const QString weight = QStringLiteral("61.0");
             const QByteArray units(reinterpret_cast<const char*>(weight.utf16()), weight.size() * 2);
             QByteArray bytes = monthFileBytes(copy);
             ASSERT_TRUE(bytes.contains(QByteArray::fromHex("04000000") + units));
             writeMonthFile(copy, bytes.replace(QByteArray::fromHex("04000000") + units, QByteArray::fromHex("05000000") + units));
         },
         stored},
        {"the copy is empty", [&] { writeMonthFile(copy, QByteArray()); }, stored},
        {"a month was rewritten behind the copy's back",
         [&] {
             QByteArray december = monthFileBytes(folder + QStringLiteral("/2026-12"));
             december.replace("61.0", "59.5");
             writeMonthFile(folder + QStringLiteral("/2026-12"), december);
         },
         withDays(cacheOf("2026-12-01", "59.5"), cacheOf("2026-11-03", "60.2"))},
        {"a month was removed", [&] { QFile::remove(folder + QStringLiteral("/2026-11")); }, cacheOf("2026-12-01", "61.0")},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(HistoryCacheFiles::setDays(QVariant(), key));
        ASSERT_TRUE(HistoryCacheFiles::setDays(stored, key));
        restart();
        ASSERT_EQ(storedDays(key), stored) << c.what;  // leaves the copy
        ASSERT_TRUE(QFileInfo::exists(copy)) << c.what;
        c.damage();
        restart();
        EXPECT_EQ(storedDays(key), c.expected) << c.what;
        // The copy was made good again: the next process reads the same from it.
        restart();
        EXPECT_EQ(storedDays(key), c.expected) << c.what << ", read again";
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".parsed.")), QStringList())
            << c.what << ": no temporary file stays";
    }
}

// Neighbouring rows repeat most of their fields, and the copy's reader shares what repeats: a
// field of the same length but other text, a row longer or shorter than the one before, and a
// day of two rows still come back from the copy exactly as stored.
TEST_F(HistoryCacheFilesTest, RowsRepeatingTheirNeighboursComeBackFromTheParsedCopyAsStored)
{
    const QString key = HistoryCacheFiles::keyForUser(12);
    const QStringList first = cacheOf("2026-10-01", "61.0").value("2026-10-01").toList().first().toStringList();
    auto changed = [&](int field, const QString& text) {
        QStringList row = first;
        row[field] = text;
        return row;
    };
    QStringList longer = first;
    longer << "extra" << "";
    const QVariantMap stored{
        {"2026-10-01", QVariantList{QVariant(first)}},
        {"2026-10-02", QVariantList{QVariant(changed(4, "60.9"))}},  // same length, other text
        {"2026-10-03", QVariantList{QVariant(changed(4, "60.9")), QVariant(changed(1, "2026-10-03 19:05:00"))}},
        {"2026-10-04", QVariantList{QVariant(longer)}},
        {"2026-10-05", QVariantList{QVariant(first.mid(0, 5))}},
        {"2026-10-06", QVariantList{QVariant(changed(0, ""))}},
        {"2026-11-01", QVariantList{QVariant(first)}},
    };
    ASSERT_TRUE(HistoryCacheFiles::setDays(stored, key));
    restart();
    ASSERT_EQ(storedDays(key), stored);  // parses the months and leaves the copy
    ASSERT_TRUE(QFileInfo::exists(HistoryCacheFiles::folderPath() + u'/' + key + QStringLiteral("/.parsed")));
    restart();
    EXPECT_EQ(storedDays(key), stored);
}

namespace {

QVariantList rowsOf(const QVariantMap& days, const QString& day)
{
    QVariantList rows;
    for (const QVariant& row : PackedTextRows::unpacked(days.value(day)).toList())
        rows.append(QVariant(row.toStringList()));
    return rows;
}

QVariant rowOf(const QString& day, const QString& weight)
{
    return cacheOf(day, weight).value(day).toList().value(0);
}

} // namespace

// A month whose file is there but cannot be read now is never written over with what the app
// knows without it: the change is held and made again on what the file holds once it reads. Every
// way the cache changes, each while all reads of the month fail: a weighing adding its row to a
// day the file holds, a day changed, a day removed, the whole cache set with one more day.
TEST_F(HistoryCacheFilesTest, AMonthThatCannotBeReadNowIsNotWrittenOverAndTheChangeIsMadeOnceItReads)
{
    const QString key = HistoryCacheFiles::keyForUser(31);
    const QVariantMap held = withDays(withDays(cacheOf("2026-12-01", "61.0"), cacheOf("2026-12-02", "60.8")),
                                      cacheOf("2026-11-20", "62.1"));
    // A weighing's change: its row goes in front of those of its day, as the cache holds them.
    const auto weighing = [](const QString& day, const QString& weight) {
        return [day, weight](const QVariantMap& days) {
            QVariantList rows = rowsOf(days, day);
            rows.prepend(rowOf(day, weight));
            return QVariantMap{{day, rows}};
        };
    };
    const struct {
        const char* what;
        std::function<bool()> change;
        QVariantMap expected;  // the user's days once the month reads
    } cases[] = {
        {"a weighing on a day the month holds",
         [&] { return HistoryCacheFiles::changeDays(key, weighing("2026-12-01", "60.5")); },
         withDays(held, {{"2026-12-01", QVariantList{rowOf("2026-12-01", "60.5"), rowOf("2026-12-01", "61.0")}}})},
        {"three weighings, one by one",
         [&] {
             bool written = true;
             for (const char* weight : {"60.1", "60.2", "60.3"})
                 written = HistoryCacheFiles::changeDays(key, weighing("2026-12-02", weight)) && written;
             return written;
         },
         withDays(held, {{"2026-12-02", QVariantList{rowOf("2026-12-02", "60.3"), rowOf("2026-12-02", "60.2"),
                                                      rowOf("2026-12-02", "60.1"), rowOf("2026-12-02", "60.8")}}})},
        {"a new day of the month", [&] { return HistoryCacheFiles::changeDays(cacheOf("2026-12-09", "59.9"), key); },
         withDays(held, cacheOf("2026-12-09", "59.9"))},
        {"a day of the month removed",
         [&] { return HistoryCacheFiles::changeDays(QVariantMap{{"2026-12-02", QVariant()}}, key); },
         withDays(cacheOf("2026-12-01", "61.0"), cacheOf("2026-11-20", "62.1"))},
        {"the whole cache set with one more day",
         [&] {
             return HistoryCacheFiles::setDays(withDays(HistoryCacheFiles::days(key), cacheOf("2026-12-15", "59.0")), key);
         },
         withDays(held, cacheOf("2026-12-15", "59.0"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(HistoryCacheFiles::setDays(QVariant(), key));
        ASSERT_TRUE(HistoryCacheFiles::setDays(held, key));
        const QString folder = HistoryCacheFiles::folderPath() + u'/' + key;
        const QString december = folder + QStringLiteral("/2026-12");
        const QByteArray before = monthFileBytes(december);
        ASSERT_FALSE(before.isEmpty());
        // A new process, with no compact copy that would spare it the read.
        QFile::remove(folder + u'/' + ParsedMonthFiles::fileName());
        restart();
        {
            const FailingDisk failing = FailingDisk::readsOf("2026-12", EIO);
            EXPECT_FALSE(storedDays(key).contains("2026-12-01")) << "the month is not read as empty: it is not read";
            EXPECT_EQ(rowsOf(storedDays(key), "2026-11-20"), rowsOf(held, "2026-11-20")) << "the other months read";
            EXPECT_FALSE(c.change()) << "not written yet";
            EXPECT_GE(FailingDisk::failedReads(), 1);
        }
        // Looked at before the cache reads again.
        EXPECT_EQ(monthFileBytes(december), before) << "written over while it could not be read";
        EXPECT_FALSE(QFileInfo::exists(december + QStringLiteral(".unreadable"))) << "taken for damaged";
        EXPECT_EQ(storedDays(key), c.expected) << "the change is made on what the month holds once it reads";
        restart();
        EXPECT_EQ(storedDays(key), c.expected) << "and written";
    }
}

// A month that cannot be read at a start where the app then removes the user's cache (the sign-out
// wipe, a new download) owes nothing afterwards: a held change does not come back.
TEST_F(HistoryCacheFilesTest, ARemovedCacheDropsTheChangesHeldForItsUnreadMonths)
{
    const QString key = HistoryCacheFiles::keyForUser(32);
    ASSERT_TRUE(HistoryCacheFiles::setDays(cacheOf("2026-12-01", "61.0"), key));
    const QString folder = HistoryCacheFiles::folderPath() + u'/' + key;
    QFile::remove(folder + u'/' + ParsedMonthFiles::fileName());
    restart();
    {
        const FailingDisk failing = FailingDisk::readsOf("2026-12", EIO);
        EXPECT_FALSE(HistoryCacheFiles::changeDays(cacheOf("2026-12-03", "60.0"), key));
        ASSERT_TRUE(HistoryCacheFiles::setDays(QVariant(), key));
    }
    EXPECT_TRUE(HistoryCacheFiles::days(key).isEmpty());
    ASSERT_TRUE(HistoryCacheFiles::changeDays(cacheOf("2026-11-02", "62.0"), key));
    restart();
    EXPECT_EQ(storedDays(key), cacheOf("2026-11-02", "62.0"));
}
