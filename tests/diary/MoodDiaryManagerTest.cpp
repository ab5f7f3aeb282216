// The mood-diary files of one user: saving, replacing, deleting and moving entries, merging and
// storing the server's list, and what happens to positions that no longer hold their entry.
#include "DiaryFixture.h"

#include "diary/rules/MoodDiaryManager.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/ChangeNotice.h"
#include "platform/foundation/NullMarker.h"
#include "platform/foundation/PropertyList.h"
#include "store/PropertyListFolder.h"
#include "store/QuenvarUserDefault.h"
#include "support/QtPrinters.h"

#include "probes/DiskWaitCount.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>

#include <cerrno>

#include <gtest/gtest.h>

using namespace DiaryFixture;

namespace {
const QString kUp = QStringLiteral("uploadedFilePath");
const QString kNotUp = QStringLiteral("unUploadedFilePath");
const QString kAll = QStringLiteral("currentUserAllDiries");

QString fileOf(const MoodDiaryManager& diaries, const QString& name)
{
    return diaries.createUserMoodDiaryDirectory() + QLatin1Char('/') + name;
}

QStringList shapeOfFile(const MoodDiaryManager& diaries, const QString& name)
{
    return shape(PropertyList::read(fileOf(diaries, name)).toList());
}

// The entries of every section in order, whatever the sections.
QString flattenedShape(const QVariantList& sections)
{
    QStringList entries = shape(sections);
    entries.removeAll(QString());
    return entries.join(u',');
}
} // namespace

TEST(MoodDiaryManagerTest, FirstEntryCreatesTheFolderAndIsInTheMergedFileOnce)
{
    const MoodDiaryManager diaries("42");
    EXPECT_FALSE(QDir(AppHome::documentsPath() + "/moodDiaryDirectory/42").exists());
    ASSERT_TRUE(diaries.saveSingleMoodDiary(entry("2015-03-07 21:10:00", -1)));
    EXPECT_EQ(shapeOfFile(diaries, kNotUp), QStringList{"03-07 21:10"});
    EXPECT_EQ(shapeOfFile(diaries, kAll), QStringList{"03-07 21:10"});
    EXPECT_FALSE(QFile::exists(fileOf(diaries, kUp)));
}

TEST(MoodDiaryManagerTest, NewEntriesGoInFrontOfTheirDayOrOpenANewSection)
{
    struct Case {
        const char* name;
        QList<QPair<QString, int>> saved;  // created at, diary id, in order of saving
        QStringList notUploaded, uploaded, merged;
    };
    const QList<Case> cases{
        {"same day joins the first section",
         {{"2015-03-07 08:00:00", -1}, {"2015-03-07 21:10:00", -1}},
         {"03-07 21:10,03-07 08:00"}, {}, {"03-07 21:10,03-07 08:00"}},
        {"a new day opens a section in front",
         {{"2015-03-05 09:00:00", -1}, {"2015-03-07 08:00:00", -1}},
         {"03-07 08:00", "03-05 09:00"}, {}, {"03-07 08:00", "03-05 09:00"}},
        {"diary id 0 is not uploaded",
         {{"2015-03-07 08:00:00", 0}},
         {"03-07 08:00"}, {}, {"03-07 08:00"}},
        {"an uploaded entry goes to its own file and the merged one",
         {{"2015-03-06 08:00:00", -1}, {"2015-03-07 08:00:00", 12}},
         {"03-06 08:00"}, {"03-07 08:00"}, {"03-07 08:00", "03-06 08:00"}},
    };
    int user = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MoodDiaryManager diaries(QString::number(++user));
        for (const auto& [createdAt, id] : c.saved)
            ASSERT_TRUE(diaries.saveSingleMoodDiary(entry(createdAt, id)));
        EXPECT_EQ(shape(diaries.getUnUploadDiaries()), c.notUploaded);
        EXPECT_EQ(shape(diaries.getHasUploadedDiaries()), c.uploaded);
        EXPECT_EQ(shape(diaries.getCurrentAllDiaries()), c.merged);
    }
}

TEST(MoodDiaryManagerTest, DeletingTheOnlyEntryOfADayRemovesItsSectionFromBothFiles)
{
    const MoodDiaryManager diaries("42");
    for (const char* at : {"2015-03-05 09:00:00", "2015-03-06 09:00:00", "2015-03-07 09:00:00"})
        ASSERT_TRUE(diaries.saveSingleMoodDiary(entry(at, -1)));
    ASSERT_TRUE(diaries.deleteOneUnUpload("2015-03-06 09:00:00", {1, 0}, {1, 0}));
    EXPECT_EQ(shape(diaries.getUnUploadDiaries()), (QStringList{"03-07 09:00", "03-05 09:00"}));
    EXPECT_EQ(shape(diaries.getCurrentAllDiaries()), (QStringList{"03-07 09:00", "03-05 09:00"}));
}

TEST(MoodDiaryManagerTest, ReplacingAnEntryChangesItInItsFileAndTheMergedOne)
{
    const MoodDiaryManager diaries("42");
    ASSERT_TRUE(diaries.saveSingleMoodDiary(entry("2015-03-06 09:00:00", 7)));
    ASSERT_TRUE(diaries.saveSingleMoodDiary(entry("2015-03-07 09:00:00", -1)));
    QVariantMap edited = entry("2015-03-06 09:00:00", 7);
    edited["content"] = "改过";
    ASSERT_TRUE(diaries.saveOneHasUploaded(edited, {0, 0}, {1, 0}));
    EXPECT_EQ(diaries.getHasUploadedDiaries().at(0).toList().at(0).toMap().value("content"), "改过");
    EXPECT_EQ(diaries.getCurrentAllDiaries().at(1).toList().at(0).toMap().value("content"), "改过");
}

TEST(MoodDiaryManagerTest, APositionThatNoLongerHoldsTheEntryChangesNothing)
{
    const MoodDiaryManager diaries("42");
    ASSERT_TRUE(diaries.saveSingleMoodDiary(entry("2015-03-06 09:00:00", -1)));
    ASSERT_TRUE(diaries.saveSingleMoodDiary(entry("2015-03-07 09:00:00", -1)));
    const QByteArray notUploadedBefore = readFile(fileOf(diaries, kNotUp));
    const QByteArray mergedBefore = readFile(fileOf(diaries, kAll));
    QVariantMap edited = entry("2015-03-06 09:00:00", -1);
    edited["content"] = "改过";

    EXPECT_FALSE(diaries.saveOneUnUpload(edited, {0, 0}, {1, 0}));          // the own file's place is another entry's
    EXPECT_FALSE(diaries.saveOneUnUpload(edited, {1, 0}, {0, 0}));          // the merged file's is
    EXPECT_FALSE(diaries.deleteOneUnUpload("2015-03-06 09:00:00", {5, 0}, {1, 0}));  // no such section
    EXPECT_FALSE(diaries.deleteOneUnUpload("2015-03-06 09:00:00", {1, 3}, {1, 0}));  // no such row
    EXPECT_FALSE(diaries.moveToUploaded(edited, {0, 0}, {1, 0}));
    EXPECT_FALSE(diaries.deleteOneHasUploaded("2015-03-06 09:00:00", {0, 0}, {1, 0}));  // no uploaded file

    EXPECT_EQ(readFile(fileOf(diaries, kNotUp)), notUploadedBefore);
    EXPECT_EQ(readFile(fileOf(diaries, kAll)), mergedBefore);
    EXPECT_FALSE(QFile::exists(fileOf(diaries, kUp)));
}

TEST(MoodDiaryManagerTest, MovingAnUploadedEntryKeepsItsMergedPlaceAndEmptySectionsAreIgnored)
{
    const MoodDiaryManager diaries("42");
    ASSERT_TRUE(diaries.saveSingleMoodDiary(entry("2015-03-01 09:00:00", 3)));
    ASSERT_TRUE(diaries.saveSingleMoodDiary(entry("2015-03-06 09:00:00", -1)));
    ASSERT_TRUE(diaries.saveSingleMoodDiary(entry("2015-03-07 09:00:00", -1)));
    ASSERT_TRUE(diaries.moveToUploaded(entry("2015-03-06 09:00:00", 21), {1, 0}, {1, 0}));

    // The day had no section in the uploaded file: one is added at the end.
    EXPECT_EQ(shape(diaries.getHasUploadedDiaries()), (QStringList{"03-01 09:00", "03-06 09:00"}));
    EXPECT_EQ(shape(diaries.getUnUploadDiaries()), (QStringList{"03-07 09:00", ""}));
    EXPECT_EQ(shape(diaries.getCurrentAllDiaries()), (QStringList{"03-07 09:00", "03-06 09:00", "03-01 09:00"}));
    EXPECT_EQ(diaries.getCurrentAllDiaries().at(1).toList().at(0).toMap().value("diary_id"), "21");
    // The emptied section adds nothing to a merge.
    EXPECT_EQ(shape(diaries.getAllDiariesAfterMerge()), (QStringList{"03-07 09:00", "03-06 09:00", "03-01 09:00"}));
    // A later entry of a day that is in the uploaded file goes to the front of that section.
    ASSERT_TRUE(diaries.saveSingleMoodDiary(entry("2015-03-01 20:00:00", -1)));
    // (Saved with an older day, it opened new front sections in both files.)
    ASSERT_TRUE(diaries.moveToUploaded(entry("2015-03-01 20:00:00", 22), {0, 0}, {0, 0}));
    EXPECT_EQ(shape(diaries.getHasUploadedDiaries()), (QStringList{"03-01 20:00,03-01 09:00", "03-06 09:00"}));
}

TEST(MoodDiaryManagerTest, TheServersListIsMergedWithEntriesNotUploaded)
{
    const QVariantList server{entry("2015-03-07 21:00:00", 9), entry("2015-03-07 08:00:00", 8),
                              entry("2015-03-01 08:00:00", 7)};
    {
        SCOPED_TRACE("no entries of the phone: the merged file is the uploaded file");
        const MoodDiaryManager diaries("42");
        ASSERT_TRUE(diaries.saveAllMoodDiaries(server));
        EXPECT_EQ(readFile(fileOf(diaries, kAll)), readFile(fileOf(diaries, kUp)));
    }
    {
        SCOPED_TRACE("entries of the phone come in between, newest first");
        const MoodDiaryManager diaries("43");
        ASSERT_TRUE(diaries.saveSingleMoodDiary(entry("2015-03-07 12:00:00", -1)));
        ASSERT_TRUE(diaries.saveSingleMoodDiary(entry("2015-03-02 12:00:00", -1)));
        ASSERT_TRUE(diaries.saveAllMoodDiaries(server));
        EXPECT_EQ(shape(diaries.getCurrentAllDiaries()),
                  (QStringList{"03-07 21:00,03-07 12:00,03-07 08:00", "03-02 12:00", "03-01 08:00"}));
    }
}

TEST(MoodDiaryManagerTest, ServerNullsAreStoredAsEmptyTexts)
{
    const MoodDiaryManager diaries("42");
    QVariantMap withNulls = entry("2015-03-07 21:00:00", 9);
    withNulls["content"] = NullMarker::value();
    withNulls["measurement_id"] = QVariant();
    ASSERT_TRUE(diaries.saveAllMoodDiaries({withNulls}));
    const QVariantMap stored = diaries.getCurrentAllDiaries().at(0).toList().at(0).toMap();
    EXPECT_EQ(stored.value("content"), QString(""));
    EXPECT_EQ(stored.value("measurement_id"), QString(""));
}

TEST(MoodDiaryManagerTest, AnUnreadableFileIsMovedAsideNotOverwritten)
{
    const MoodDiaryManager diaries("42");
    const QString path = fileOf(diaries, kNotUp);
    {
        QFile broken(path);
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("<plist><array><dict>half");
    }
    ASSERT_TRUE(diaries.saveSingleMoodDiary(entry("2015-03-07 08:00:00", -1)));
    EXPECT_EQ(readFile(path + ".unreadable"), QByteArray("<plist><array><dict>half"));
    EXPECT_EQ(shape(diaries.getUnUploadDiaries()), QStringList{"03-07 08:00"});
}

TEST(MoodDiaryManagerTest, RebuildingTheMergedFileAfterAFailedDownload)
{
    const MoodDiaryManager diaries("42");
    ASSERT_TRUE(diaries.saveSingleMoodDiary(entry("2015-03-07 08:00:00", -1)));
    ASSERT_TRUE(diaries.saveSingleMoodDiary(entry("2015-03-05 08:00:00", 4)));
    QFile::remove(fileOf(diaries, kAll));
    diaries.mergeAllDiariesIfDownloadFailure();
    EXPECT_EQ(shapeOfFile(diaries, kAll), (QStringList{"03-07 08:00", "03-05 08:00"}));
}

TEST(MoodDiaryManagerTest, AnEntryWhoseMergedListWasNotWrittenIsListedAllTheSame)
{
    // The app ended between an entry's own file and the merged list, on a save and on a change.
    struct Case {
        const char* name;
        std::function<void(const MoodDiaryManager&)> cutShort;
        QStringList listed;
    };
    const QList<Case> cases{
        {"a new entry", [](const MoodDiaryManager& d) { d.saveSingleMoodDiary(entry("2015-03-07 21:10:00", -1)); },
         {"03-07 21:10,03-07 08:00", "03-05 08:00"}},
        {"an uploaded entry deleted", [](const MoodDiaryManager& d) { d.deleteUploadedEntry("2015-03-05 08:00:00"); },
         {"03-07 08:00"}},
        {"a list without its entry files (started again on the same home)",
         [](const MoodDiaryManager& d) { QFile::remove(fileOf(d, kAll)); }, {"03-07 08:00", "03-05 08:00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MoodDiaryManager diaries("42");
        QDir(diaries.createUserMoodDiaryDirectory()).removeRecursively();
        ASSERT_TRUE(diaries.saveSingleMoodDiary(entry("2015-03-07 08:00:00", -1)));
        ASSERT_TRUE(diaries.saveSingleMoodDiary(entry("2015-03-05 08:00:00", 4)));
        const QByteArray mergedBefore = readFile(fileOf(diaries, kAll));
        c.cutShort(diaries);
        if (QFile::exists(fileOf(diaries, kAll))) {
            QFile merged(fileOf(diaries, kAll));
            ASSERT_TRUE(merged.open(QIODevice::WriteOnly));
            merged.write(mergedBefore);
        }
        EXPECT_EQ(shape(diaries.getCurrentAllDiaries()), c.listed);
        EXPECT_EQ(shapeOfFile(diaries, kAll), c.listed) << "written back";
    }
}

TEST(MoodDiaryManagerTest, ChangesWithoutPositionsFindTheEntryWhereverItIs)
{
    const MoodDiaryManager diaries("42");
    ASSERT_TRUE(diaries.saveSingleMoodDiary(entry("2015-03-07 08:00:00", 7)));
    ASSERT_TRUE(diaries.saveSingleMoodDiary(entry("2015-03-06 08:00:00", -1)));
    // Sections of one day apart in the uploaded file, as the server's list may give them.
    ASSERT_TRUE(diaries.saveSingleMoodDiary(entry("2015-03-07 09:00:00", 8)));
    ASSERT_TRUE(diaries.saveSingleMoodDiary(entry("2015-03-06 09:00:00", 9)));
    ASSERT_TRUE(diaries.saveSingleMoodDiary(entry("2015-03-07 07:00:00", 6)));

    QVariantMap edited = entry("2015-03-07 09:00:00", 8);
    edited.insert("content", "改过");
    ASSERT_TRUE(diaries.replaceUploadedEntry(edited));
    EXPECT_EQ(MoodDiaryManager::anywhereIn(diaries.getCurrentAllDiaries(), "2015-03-07 09:00:00")
                  ->entryIn(diaries.getCurrentAllDiaries())->value("content"), "改过");
    ASSERT_TRUE(diaries.moveEntryToUploaded(entry("2015-03-06 08:00:00", 10)));
    ASSERT_TRUE(diaries.deleteUploadedEntry("2015-03-07 07:00:00"));
    EXPECT_TRUE(diaries.deleteUploadedEntry("2015-03-07 07:00:00")) << "already gone is done";
    // Each entry where it was; the merged file keeps the order its saves gave it.
    EXPECT_EQ(shape(diaries.getCurrentAllDiaries()), (QStringList{"03-06 09:00", "03-07 09:00", "03-06 08:00", "03-07 08:00"}));
    EXPECT_EQ(shape(diaries.getUnUploadDiaries()), QStringList{""}) << "the moved entry's section stays, empty";
    EXPECT_FALSE(diaries.replaceUploadedEntry(entry("2015-03-01 08:00:00", 3))) << "no such entry";
    EXPECT_FALSE(diaries.moveEntryToUploaded(entry("2015-03-01 08:00:00", 3)));
}

TEST(MoodDiaryManagerTest, EntriesSentWithoutAnAnswerAreSettledByTheServersList)
{
    const MoodDiaryManager diaries("42");
    const auto sent = [](const QString& createdAt) {
        QVariantMap e = entry(createdAt, -1);
        e.insert(MoodDiaryManager::sentKey(), "1");
        return e;
    };
    ASSERT_TRUE(diaries.saveSingleMoodDiary(sent("2015-03-07 08:00:00")));   // the server kept it
    ASSERT_TRUE(diaries.saveSingleMoodDiary(sent("2015-03-07 09:00:00")));   // it never arrived
    ASSERT_TRUE(diaries.saveSingleMoodDiary(entry("2015-03-06 08:00:00", -1)));
    EXPECT_TRUE(diaries.hasSentUploads());

    ASSERT_TRUE(diaries.saveAllMoodDiaries({entry("2015-03-07 08:00:00", 31), entry("2015-03-01 08:00:00", 30)}));
    EXPECT_FALSE(diaries.hasSentUploads());
    EXPECT_EQ(shape(diaries.getUnUploadDiaries()), (QStringList{"03-06 08:00", "03-07 09:00"}));
    const QVariantList merged = diaries.getCurrentAllDiaries();
    EXPECT_EQ(shape(merged), (QStringList{"03-07 09:00,03-07 08:00", "03-06 08:00", "03-01 08:00"}));
    EXPECT_EQ(merged.at(0).toList().at(1).toMap().value("diary_id"), "31") << "the server's copy, once";

    // Answered after all, once the list had settled it: nothing moves twice.
    EXPECT_TRUE(diaries.keepSentAsUploaded(entry("2015-03-07 08:00:00", 31)));
    EXPECT_EQ(shape(diaries.getCurrentAllDiaries()), shape(merged));

    // An empty list from the server: what waited stays, not uploaded.
    ASSERT_TRUE(diaries.saveSingleMoodDiary(sent("2015-03-08 08:00:00")));
    diaries.forgetSentUploads();
    EXPECT_FALSE(diaries.hasSentUploads());
    EXPECT_EQ(shape(diaries.getUnUploadDiaries()).value(0), "03-08 08:00");
}

TEST(MoodDiaryManagerTest, TheCurrentUsersFolderIsNamedByHisServerIdOrZero)
{
    QuenvarUserDefault::SaveCurrentUserInfo(QVariantMap{{"id", "1"}, {"serverID", "0042"}});
    EXPECT_EQ(MoodDiaryManager::forCurrentUser().userServerId(), "42");
    QuenvarUserDefault::SaveCurrentUserInfo(QVariantMap{{"id", "1"}});
    EXPECT_EQ(MoodDiaryManager::forCurrentUser().userServerId(), "0");
    EXPECT_TRUE(MoodDiaryManager::forCurrentUser().createUserMoodDiaryDirectory().endsWith("/moodDiaryDirectory/0"));
}

TEST(MoodDiaryManagerTest, TheStoreOnAWorkerAndTheScreensChangesDoNotLoseEachOther)
{
    const MoodDiaryManager diaries("42");
    QVariantList server;
    for (int day = 28; day >= 1; --day)
        server << entry(QStringLiteral("2015-02-%1 08:00:00").arg(day, 2, 10, QLatin1Char('0')), 100 + day);
    QThread* worker = QThread::create([&] {
        for (int i = 0; i < 20; ++i)
            diaries.saveAllMoodDiaries(server);
    });
    worker->start();
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(diaries.saveSingleMoodDiary(entry(QStringLiteral("2015-03-01 08:%1:00").arg(i, 2, 10, QLatin1Char('0')), -1)));
    worker->wait();
    delete worker;
    diaries.saveAllMoodDiaries(server);
    EXPECT_EQ(diaries.getCurrentAllDiaries().size(), 29);
    EXPECT_EQ(diaries.getCurrentAllDiaries().at(0).toList().size(), 20);
}

TEST(MoodDiaryManagerTest, TheListKeptFromAnEarlierOpenIsTrustedOnlyWhileNoneOfTheFilesChanged)
{
    // An open keeps the checked list beside the files. Afterwards one file is written alone (an
    // entry's own file by a change that did not live to write the merged list, or an older merged
    // list), or the copy is damaged or lost.
    const auto damage = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    const auto writeAlone = [](const MoodDiaryManager& d, const QString& name, const QVariantList& entries) {
        ASSERT_TRUE(PropertyListFolder(d.createUserMoodDiaryDirectory()).save(name, QVariant(MoodDiaryManager::groupByDay(entries))));
    };
    const QVariantMap up5 = entry("2015-03-05 08:00:00", 4), up7 = entry("2015-03-07 08:00:00", 3),
                      up8 = entry("2015-03-08 07:00:00", 9), notUp9 = entry("2015-03-09 21:10:00", -1);
    struct Case {
        const char* name;
        std::function<void(const MoodDiaryManager&)> afterOpen;
        QStringList listed;
    };
    const QList<Case> cases{
        {"nothing", [](const MoodDiaryManager&) {}, {"03-07 08:00", "03-05 08:00"}},
        {"a not-uploaded entry, its file missing at the open",
         [&](const MoodDiaryManager& d) { writeAlone(d, kNotUp, {notUp9}); },
         {"03-09 21:10", "03-07 08:00", "03-05 08:00"}},
        {"an uploaded entry deleted", [&](const MoodDiaryManager& d) { writeAlone(d, kUp, {up7}); }, {"03-07 08:00"}},
        {"an older merged list", [&](const MoodDiaryManager& d) { writeAlone(d, kAll, {up7}); },
         {"03-07 08:00", "03-05 08:00"}},
        {"the copy cut short, then an uploaded entry added",
         [&](const MoodDiaryManager& d) {
             const QString copy = fileOf(d, ".parsed");
             damage(copy, readFile(copy).left(readFile(copy).size() / 2));
             writeAlone(d, kUp, {up8, up7, up5});
         },
         {"03-08 07:00", "03-07 08:00", "03-05 08:00"}},
        {"the copy overwritten with noise", [&](const MoodDiaryManager& d) { damage(fileOf(d, ".parsed"), "QPMF\x01 noise"); },
         {"03-07 08:00", "03-05 08:00"}},
        {"the list in the copy damaged, the copy around it whole",
         [&](const MoodDiaryManager& d) {
             const QString copy = fileOf(d, ".parsed");
             QByteArray bytes = readFile(copy);
             const qsizetype list = bytes.indexOf("QMDL");
             ASSERT_GT(list, 0);
             bytes.replace(list + 4, 4, "\xff\xff\xff\x7f");  // its count of texts
             damage(copy, bytes);
         },
         {"03-07 08:00", "03-05 08:00"}},
        {"the copy removed, then an uploaded entry added",
         [&](const MoodDiaryManager& d) {
             QFile::remove(fileOf(d, ".parsed"));
             writeAlone(d, kUp, {up8, up7, up5});
         },
         {"03-08 07:00", "03-07 08:00", "03-05 08:00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MoodDiaryManager diaries("42");
        QDir(diaries.createUserMoodDiaryDirectory()).removeRecursively();
        ASSERT_TRUE(diaries.saveSingleMoodDiary(up5));
        ASSERT_TRUE(diaries.saveSingleMoodDiary(up7));
        ASSERT_EQ(diaries.getCurrentAllDiaries().size(), 2);
        c.afterOpen(diaries);
        EXPECT_EQ(shape(diaries.getCurrentAllDiaries()), c.listed);
        EXPECT_EQ(shapeOfFile(diaries, kAll), c.listed) << "written back";
        EXPECT_EQ(shape(diaries.getCurrentAllDiaries()), c.listed) << "from the copy kept by the open before";
    }
}

TEST(MoodDiaryManagerTest, TheListKeptFromAnEarlierOpenReadsAsTheMergedFileDoes)
{
    // Entries of texts only (kept compactly, keys shared between entries of the same fields) and
    // entries holding other values.
    QVariantMap odd = entry("2015-03-07 21:10:00", -1);
    odd.insert("content", QString::fromUtf8("多行\n<记录> & \"引号\" 😀"));
    odd.insert("weather_type", QString());
    QVariantMap sent = entry("2015-03-07 09:00:00", -1);
    sent.insert(MoodDiaryManager::sentKey(), "1");
    QVariantMap fewer = entry("2015-03-06 09:00:00", 8);
    fewer.remove("measurement_id");
    QVariantMap withList = entry("2015-03-04 10:00:00", 6);
    withList.insert("photos", QVariantList{QVariantMap{{"url", "a.png"}}, QString()});
    struct Case {
        const char* name;
        QList<QVariantMap> saved;
    };
    const QList<Case> cases{
        {"texts only, in three shapes",
         {entry("2015-03-05 08:00:00", 4), fewer, entry("2015-03-06 20:00:00", 5), sent, odd, entry("2015-03-08 08:00:00", 7)}},
        {"with a list among the values", {entry("2015-03-03 08:00:00", 2), withList, odd}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MoodDiaryManager diaries("42");
        QDir(diaries.createUserMoodDiaryDirectory()).removeRecursively();
        for (const QVariantMap& e : c.saved)
            ASSERT_TRUE(diaries.saveSingleMoodDiary(e));
        const QVariantList firstOpen = diaries.getCurrentAllDiaries();
        ASSERT_TRUE(QFile::exists(fileOf(diaries, ".parsed")));
        EXPECT_EQ(diaries.getCurrentAllDiaries(), firstOpen);
        EXPECT_EQ(firstOpen, PropertyList::read(fileOf(diaries, kAll)).toList());
        qsizetype entries = 0;
        for (const QVariant& section : firstOpen)
            entries += section.toList().size();
        EXPECT_EQ(entries, c.saved.size());
    }
}

TEST(MoodDiaryManagerTest, AChangeMadeWithNoListOpenLeavesAListTheNextOpenTrustsAsAFreshParse)
{
    // The files as an open left them (a download, entries of the phone), then a change made while
    // no list is open: a download of the server's list above all, as at a launch.
    const QVariantMap up5 = entry("2015-03-05 08:00:00", 4), up7 = entry("2015-03-07 08:00:00", 3),
                      up8 = entry("2015-03-08 07:00:00", 9), notUp6 = entry("2015-03-06 21:10:00", -1);
    QVariantMap up7Changed = up7;
    up7Changed.insert("content", QString::fromUtf8("改过的 <内容> & 😀"));
    QVariantMap sent6 = notUp6;
    sent6.insert(MoodDiaryManager::sentKey(), "1");
    struct Case {
        const char* name;
        QList<QVariantMap> onThePhone;
        std::function<void(const MoodDiaryManager&)> change;
        QStringList listed;
    };
    const QList<Case> cases{
        {"a download adding an entry", {notUp6}, [&](const MoodDiaryManager& d) { d.saveAllMoodDiaries({up8, up7, up5}); },
         {"03-08 07:00", "03-07 08:00", "03-06 21:10", "03-05 08:00"}},
        {"a download changing an entry", {notUp6}, [&](const MoodDiaryManager& d) { d.saveAllMoodDiaries({up7Changed, up5}); },
         {"03-07 08:00", "03-06 21:10", "03-05 08:00"}},
        {"a download removing an entry", {notUp6}, [&](const MoodDiaryManager& d) { d.saveAllMoodDiaries({up7}); },
         {"03-07 08:00", "03-06 21:10"}},
        {"a download, the not-uploaded file missing", {}, [&](const MoodDiaryManager& d) { d.saveAllMoodDiaries({up8, up5}); },
         {"03-08 07:00", "03-05 08:00"}},
        {"a download settling an entry sent before the app ended", {sent6},
         [&](const MoodDiaryManager& d) { d.saveAllMoodDiaries({up7, entry("2015-03-06 21:10:00", 12), up5}); },
         {"03-07 08:00", "03-06 21:10", "03-05 08:00"}},
        {"an empty download, an entry sent before the app ended", {sent6},
         [](const MoodDiaryManager& d) { d.forgetSentUploads(); }, {"03-07 08:00", "03-06 21:10", "03-05 08:00"}},
        {"the merged list built again after a failed download", {notUp6},
         [](const MoodDiaryManager& d) { d.mergeAllDiariesIfDownloadFailure(); },
         {"03-07 08:00", "03-06 21:10", "03-05 08:00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MoodDiaryManager diaries("42");
        QDir(diaries.createUserMoodDiaryDirectory()).removeRecursively();
        ASSERT_TRUE(diaries.saveAllMoodDiaries({up7, up5}));
        for (const QVariantMap& e : c.onThePhone)
            ASSERT_TRUE(diaries.saveSingleMoodDiary(e));
        ASSERT_FALSE(diaries.getCurrentAllDiaries().isEmpty());
        c.change(diaries);

        const std::optional<MoodDiaryList> kept = diaries.checkedList();
        ASSERT_TRUE(kept.has_value()) << "the change left the list as checked";
        const QVariantList stored = PropertyList::read(fileOf(diaries, kAll)).toList();
        EXPECT_EQ(shape(kept->sections()), c.listed);
        EXPECT_EQ(kept->sections(), stored) << "the merged file as a parse reads it";
        // An open with no copy parses and compares all three files, and keeps the merged file.
        ASSERT_TRUE(QFile::remove(fileOf(diaries, ".parsed")));
        EXPECT_EQ(diaries.getCurrentAllDiaries(), kept->sections());
        EXPECT_EQ(PropertyList::read(fileOf(diaries, kAll)).toList(), stored);
    }
}

TEST(MoodDiaryManagerTest, AListKeptByAChangeIsRefusedOnceAnotherWriterChangesAFile)
{
    const QVariantMap up5 = entry("2015-03-05 08:00:00", 4), up7 = entry("2015-03-07 08:00:00", 3),
                      notUp6 = entry("2015-03-06 21:10:00", -1);
    QVariantMap up7SameSize = up7;
    up7SameSize.insert("content", up7.value("content").toString().replace(QLatin1Char('0'), QLatin1Char('1')));
    const auto writeAlone = [](const MoodDiaryManager& d, const QString& name, const QVariantList& entries) {
        ASSERT_TRUE(PropertyListFolder(d.createUserMoodDiaryDirectory()).save(name, QVariant(MoodDiaryManager::groupByDay(entries))));
    };
    struct Case {
        const char* name;
        std::function<void(const MoodDiaryManager&)> afterDownload;
        QStringList listed;
        QString firstContent;
    };
    const QList<Case> cases{
        {"an uploaded entry changed, the file the same size",
         [&](const MoodDiaryManager& d) { writeAlone(d, kUp, {up7SameSize, up5}); }, {"03-07 08:00", "03-06 21:10", "03-05 08:00"},
         up7SameSize.value("content").toString()},
        {"the not-uploaded file removed", [&](const MoodDiaryManager& d) { QFile::remove(fileOf(d, kNotUp)); },
         {"03-07 08:00", "03-05 08:00"}, up7.value("content").toString()},
        {"an older merged list", [&](const MoodDiaryManager& d) { writeAlone(d, kAll, {up5}); },
         {"03-07 08:00", "03-06 21:10", "03-05 08:00"}, up7.value("content").toString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MoodDiaryManager diaries("42");
        QDir(diaries.createUserMoodDiaryDirectory()).removeRecursively();
        ASSERT_TRUE(diaries.saveSingleMoodDiary(notUp6));
        ASSERT_TRUE(diaries.saveAllMoodDiaries({up7, up5}));
        ASSERT_TRUE(diaries.checkedList().has_value());
        c.afterDownload(diaries);
        EXPECT_FALSE(diaries.checkedList().has_value());
        const QVariantList listed = diaries.getCurrentAllDiaries();
        EXPECT_EQ(shape(listed), c.listed);
        EXPECT_EQ(listed.value(0).toList().value(0).toMap().value("content").toString(), c.firstContent);
    }
}

TEST(MoodDiaryManagerTest, AnEntryInBothFilesIsCheckedAgainstItsUploadedCopy)
{
    // An app ended between the writes of an upload's answer keeps the entry in both files: the
    // list built from them ends with the uploaded copy, which the merged list must hold.
    const QVariantMap waiting = entry("2015-03-07 08:00:00", -1), uploaded = entry("2015-03-07 08:00:00", 31);
    struct Case {
        const char* name;
        QVariantMap inMerged;
        QStringList listed;
        QStringList ids;
    };
    const QList<Case> cases{
        {"the merged list holds the uploaded copy", uploaded, {"03-07 08:00", "03-05 08:00"}, {"31", "4"}},
        {"the merged list holds the waiting copy", waiting, {"03-07 08:00,03-07 08:00", "03-05 08:00"}, {"-1", "31", "4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MoodDiaryManager diaries("42");
        QDir(diaries.createUserMoodDiaryDirectory()).removeRecursively();
        const PropertyListFolder folder(diaries.createUserMoodDiaryDirectory());
        const QVariantMap up5 = entry("2015-03-05 08:00:00", 4);
        ASSERT_TRUE(folder.save(kNotUp, QVariant(MoodDiaryManager::groupByDay({waiting}))));
        ASSERT_TRUE(folder.save(kUp, QVariant(MoodDiaryManager::groupByDay({uploaded, up5}))));
        ASSERT_TRUE(folder.save(kAll, QVariant(MoodDiaryManager::groupByDay({c.inMerged, up5}))));
        const QVariantList listed = diaries.getCurrentAllDiaries();
        EXPECT_EQ(shape(listed), c.listed);
        QStringList ids;
        for (const QVariant& section : listed) {
            for (const QVariant& e : section.toList())
                ids << e.toMap().value("diary_id").toString();
        }
        EXPECT_EQ(ids, c.ids);
    }
}

namespace {

// Two older entries uploaded and two newer ones not, each in its own file and all in the merged
// one; the file named damaged then as given (garbled, or cut in half).
void writeFourEntriesAndDamage(const MoodDiaryManager& diaries, const QStringList& damaged, bool cutInHalf)
{
    QDir(diaries.createUserMoodDiaryDirectory()).removeRecursively();
    ASSERT_TRUE(diaries.saveAllMoodDiaries({entry("2015-03-02 08:00:00", 8), entry("2015-03-01 08:00:00", 7)}));
    ASSERT_TRUE(diaries.saveSingleMoodDiary(entry("2015-03-05 08:00:00", -1)));
    ASSERT_TRUE(diaries.saveSingleMoodDiary(entry("2015-03-07 21:10:00", -1)));
    for (const QString& name : damaged) {
        const QByteArray whole = readFile(fileOf(diaries, name));
        QFile file(fileOf(diaries, name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(cutInHalf ? whole.left(whole.size() / 2) : QByteArray(whole.size(), '\xa7'));
    }
}

} // namespace

TEST(MoodDiaryManagerTest, AnUnreadableFileLosesNoEntryAnotherFileStillHolds)
{
    const QStringList all{"03-07 21:10", "03-05 08:00", "03-02 08:00", "03-01 08:00"};
    const QStringList notUploaded{"03-07 21:10", "03-05 08:00"};
    const QStringList uploaded{"03-02 08:00", "03-01 08:00"};
    const struct {
        QStringList damaged;
        std::function<void(const MoodDiaryManager&)> firstRead;
        QStringList listed;
        QStringList notUploadedAfter;
    } cases[] = {
        {{kNotUp}, [](const MoodDiaryManager& d) { d.currentList(); }, all, notUploaded},
        {{kUp}, [](const MoodDiaryManager& d) { d.currentList(); }, all, notUploaded},
        {{kUp, kNotUp}, [](const MoodDiaryManager& d) { d.currentList(); }, all, notUploaded},
        {{kAll}, [](const MoodDiaryManager& d) { d.currentList(); }, all, notUploaded},
        // The start's look for entries whose upload was out.
        {{kNotUp}, [](const MoodDiaryManager& d) { d.hasSentUploads(); }, all, notUploaded},
        // A new entry written onto the damaged file.
        {{kNotUp},
         [](const MoodDiaryManager& d) { ASSERT_TRUE(d.saveSingleMoodDiary(entry("2015-03-08 09:00:00", -1))); },
         QStringList{"03-08 09:00"} + all,
         QStringList{"03-08 09:00"} + notUploaded},
        // The server's list stored over it.
        {{kNotUp}, [](const MoodDiaryManager& d) { ASSERT_TRUE(d.saveAllMoodDiaries({entry("2015-03-02 08:00:00", 8),
                                                                                     entry("2015-03-01 08:00:00", 7)})); },
         all, notUploaded},
    };
    for (const bool cutInHalf : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.damaged.join(u'+').toStdString() + (cutInHalf ? " cut in half" : " garbled"));
            const MoodDiaryManager diaries("42");
            writeFourEntriesAndDamage(diaries, c.damaged, cutInHalf);
            ASSERT_FALSE(HasFatalFailure());
            QByteArray damagedBytes = readFile(fileOf(diaries, c.damaged.first()));
            int told = 0;
            QObject listener;
            MoodDiaryManager::filesSetAside().listen(&listener, [&told] { ++told; });

            c.firstRead(diaries);

            EXPECT_EQ(shape(diaries.getCurrentAllDiaries()), c.listed);
            EXPECT_EQ(flattenedShape(diaries.getUnUploadDiaries()), c.notUploadedAfter.join(u','));
            EXPECT_EQ(flattenedShape(diaries.getHasUploadedDiaries()), uploaded.join(u','));
            EXPECT_EQ(readFile(fileOf(diaries, c.damaged.first()) + ".unreadable"), damagedBytes) << "set aside as it was";
            QCoreApplication::processEvents();
            EXPECT_EQ(told, 1) << "said once";
        }
    }
}

// A diary file the disk fails to read is not damaged: one failed read is read again, and while
// every read fails a new entry is refused rather than written over the file without its
// entries; nothing is set aside or said, and once the disk reads again every entry is there.
TEST(MoodDiaryManagerTest, AFileTheDiskCannotReadNowIsNeitherSetAsideNorWrittenOver)
{
    for (const int failedReads : {1, -1}) {
        SCOPED_TRACE(failedReads < 0 ? "every read failing" : "one failed read");
        const MoodDiaryManager diaries("42");
        writeFourEntriesAndDamage(diaries, {}, false);
        ASSERT_FALSE(HasFatalFailure());
        // As a new process finds them: read from the disk.
        QStringList before;
        for (const QString& name : {kNotUp, kAll}) {
            before << QString::fromUtf8(readFile(fileOf(diaries, name)).toBase64());
            QFile file(fileOf(diaries, name));
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            file.write(readFile(fileOf(diaries, name)));
        }
        int told = 0;
        QObject listener;
        MoodDiaryManager::filesSetAside().listen(&listener, [&told] { ++told; });
        {
            const FailingDisk failing = FailingDisk::readsOf(qPrintable(kNotUp), EIO, failedReads);
            EXPECT_EQ(diaries.saveSingleMoodDiary(entry("2015-03-08 09:00:00", -1)), failedReads > 0);
            EXPECT_GE(FailingDisk::failedReads(), 1);
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(told, 0) << "said to be damaged";
        EXPECT_FALSE(QFile::exists(fileOf(diaries, kNotUp) + ".unreadable"));
        const QStringList kept{"03-07 21:10", "03-05 08:00"};
        EXPECT_EQ(flattenedShape(diaries.getUnUploadDiaries()),
                  (failedReads > 0 ? QStringList{"03-08 09:00"} + kept : kept).join(u','));
        if (failedReads < 0)
            EXPECT_EQ(QString::fromUtf8(readFile(fileOf(diaries, kAll)).toBase64()), before.at(1)) << "the merged list";
    }
}

// The not-uploaded file and the merged list both damaged: the merged list cannot give the unsent
// entries back, but the entries still whole in the set-aside copy of their file come back from
// it; an entry past the cut, a garbled entry, or one in a copy garbled whole is nowhere to be read.
TEST(MoodDiaryManagerTest, BothFilesOfAnUnsentEntryDamagedStillGiveBackWhatTheSetAsideCopyHolds)
{
    const QStringList uploaded{"03-02 08:00", "03-01 08:00"};
    const struct {
        const char* what;
        std::function<QByteArray(QByteArray)> damage;
        QStringList notUploadedAfter;
    } cases[] = {
        {"cut after its first entry", [](QByteArray whole) { return whole.left(whole.indexOf("</dict>") + 20); },
         {"03-07 21:10"}},
        {"the first entry's end garbled",
         [](QByteArray whole) { return whole.replace(whole.indexOf("</dict>"), 7, "</di\xa7t>"); },
         {"03-05 08:00"}},
        {"garbled", [](QByteArray whole) { return QByteArray(whole.size(), '\xa7'); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const MoodDiaryManager diaries("42");
        writeFourEntriesAndDamage(diaries, {kAll}, false);
        ASSERT_FALSE(HasFatalFailure());
        const QByteArray whole = readFile(fileOf(diaries, kNotUp));
        ASSERT_EQ(whole.count("</dict>"), 2);
        QFile file(fileOf(diaries, kNotUp));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.damage(whole));
        file.close();

        EXPECT_EQ(shape(diaries.getCurrentAllDiaries()), c.notUploadedAfter + uploaded);
        EXPECT_EQ(flattenedShape(diaries.getUnUploadDiaries()), c.notUploadedAfter.join(u','));
        EXPECT_EQ(flattenedShape(diaries.getHasUploadedDiaries()), uploaded.join(u','));
    }
}
