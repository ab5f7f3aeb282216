// The app program started on a signed-in home one of whose files was damaged (cut short,
// overwritten with garbage, nested many thousands deep, emptied, of another kind, a bit flipped,
// a folder in its place, or left beside by a killed write): it reaches a screen and keeps
// running, says so on the sign-in screen when the account could not be read, over the main screen
// when the account's file was taken back from the store (or a mood-diary file could not be read),
// and loses no measurement that was not uploaded yet, nor a diary entry another file still holds.
#include "AppProcess.h"
#include "diary/rules/MoodDiaryManager.h"
#include "DevServerProcess.h"
#include "PreparedHome.h"
#include "SqliteFileQuery.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/PreferencesText.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "store/ChartSeriesFiles.h"
#include "store/DBData.h"
#include "store/DBUser.h"
#include "store/HistoryCacheFiles.h"
#include "store/QuenvarUserDefault.h"
#include "store/StoreSchema.h"
#include "ui/Localizable.h"

#include "support/QtPrinters.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

const QString kDamagedHomeScale = QStringLiteral("C8:FD:19:A1:B2:C3");
const QString kUnsentDay = QStringLiteral("2026-12-01");
// A process number no process has: the largest the system hands out is below it.
const QString kGoneProcess = QStringLiteral("999999999");

enum class File { CurrentUser, Preferences, BoundScales, WeekSeries, HistoryMonth, Database, DatabaseLog, DiaryNotUploaded };
enum class Damage { Truncated, Garbage, DeeplyNested, Empty, WrongRoot, KilledWriteLeftover, BitFlipped, Folder };
enum class Reached { Main, MainSayingTakenBack, SignInSayingWhy };

struct DamagedHome {
    File file;
    Damage damage;
    Reached screen;
    std::string name;
};

void PrintTo(const DamagedHome& home, std::ostream* os)
{
    *os << home.name;
}

// The path of the file within Documents, for the owner (local id 1, server id `serverId`).
QString damagedFilePath(File file, const QString& serverId)
{
    switch (file) {
    case File::CurrentUser: return QStringLiteral("currentUser");
    case File::Preferences: return QStringLiteral("../preferences.ini");
    case File::BoundScales: return QStringLiteral("Allowed_macaddress");
    case File::WeekSeries: return QStringLiteral("1/") + ChartSeriesFiles::fileName(ChartSeriesFiles::Indicator::Weight, ChartSeriesFiles::Period::Week);
    case File::HistoryMonth: return QStringLiteral("HistoryMeasurementCache/") + HistoryCacheFiles::keyForUser(serverId) + u'/' + kUnsentDay.left(7);
    case File::Database: return StoreSchema::databaseFileName;
    case File::DatabaseLog: return StoreSchema::databaseFileName + QStringLiteral("-wal");
    case File::DiaryNotUploaded: return QStringLiteral("moodDiaryDirectory/") + serverId + QStringLiteral("/unUploadedFilePath");
    }
    return QString();
}

QByteArray homeFileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeHomeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

QByteArray nestedArrays(int depth)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + QByteArray("<array>").repeated(depth)
           + QByteArray("</array>").repeated(depth) + "</plist>\n";
}

// The file as the damage leaves it.
QByteArray damaged(const QByteArray& original, Damage damage)
{
    switch (damage) {
    case Damage::Truncated: return original.left(original.size() / 2);
    case Damage::Garbage: return QByteArray(original.size(), '\xa7');
    case Damage::DeeplyNested: return nestedArrays(200000);
    case Damage::Empty: return QByteArray();
    case Damage::WrongRoot: {
        const QVariant value = PropertyList::fromData(original);
        return PropertyList::toXml(value.typeId() == QMetaType::QVariantMap ? QVariant(QVariantList{QStringLiteral("x")})
                                                                           : QVariant(QVariantMap{{"x", "y"}}));
    }
    case Damage::KilledWriteLeftover: return original;
    // In the first page a log holds, behind its header: later commits follow it.
    case Damage::BitFlipped: {
        QByteArray flipped = original;
        const qsizetype at = std::min<qsizetype>(32 + 24 + 1000, original.size() / 2);
        flipped[at] = char(flipped.at(at) ^ 0x08);
        return flipped;
    }
    case Damage::Folder: return QByteArray();
    }
    return original;
}

void copyHome(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + path.mid(from.size());
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            QFile::copy(path, target);
    }
}

// The measurement rows of a database file, as "date weight": none when it cannot be read.
QStringList measurementRowsOf(const QString& database, bool notUploadedOnly)
{
    if (!QFileInfo(database).isFile())
        return {};
    QStringList rows;
    for (const QStringList& row : querySqliteFile(database, notUploadedOnly
                                                                ? "SELECT date || ' ' || weight FROM Data WHERE serverID IS '0'"
                                                                : "SELECT date || ' ' || weight FROM Data"))
        rows.append(row.value(0));
    return rows;
}

} // namespace

class DamagedHomeTest : public ::testing::TestWithParam<DamagedHome>
{
public:
    // One account, signed in once on a home that every case starts from a copy of.
    static void SetUpTestSuite()
    {
        serverData = new QTemporaryDir;
        prepared = new QTemporaryDir;
        server = new DevServerProcess(serverData->path());
        ASSERT_TRUE(server->startForTheApp()) << server->log().toStdString();
        PreparedHome{QStringLiteral("13500135000"), QStringLiteral("pass-1357"), kDamagedHomeScale}.signInOn(prepared->path());
        // A weighing the server has not taken yet, in the database, the week series and the
        // history cache, as the measuring screen leaves them.
        const QString own = AppHome::path();
        AppHome::setPath(prepared->path());
        ownerServerId = DBUser().findWithUid(QStringLiteral("1")).value(QStringLiteral("serverID")).toString();
        DBData().saveUserData({{"userid", "1"}, {"user_serverID", ownerServerId}, {"date", kUnsentDay + " 07:30:00"},
                               {"weight", "61.5"}, {"serverID", "0"}},
                              "1");
        ChartSeriesFiles(AppHome::documentFilePath(QStringLiteral("1")))
            .save(ChartSeriesFiles::Indicator::Weight, ChartSeriesFiles::Period::Week,
                  QVariantList{QVariantMap{{"date", kUnsentDay}, {"value", "61.5"}}});
        const QStringList row{"0", kUnsentDay + " 07:30:00", "152", "18.1", "61.5", "22.3", "21.5", "6", "55.2", "33",
                              "40.2", "26", "2", "172", "1990-04-02", "1", "0", "86", "80", "95", "480", "0",
                              "4", "0", "0", "0"};
        HistoryCacheFiles::changeDays(QVariantMap{{kUnsentDay, QVariantList{QVariant(row)}}},
                                      HistoryCacheFiles::keyForUser(ownerServerId));
        // Mood-diary entries: two older ones uploaded, two newer ones not.
        const MoodDiaryManager diaries(ownerServerId);
        const auto diaryEntry = [this_id = ownerServerId](const char* createdAt, const char* diaryId) {
            return QVariantMap{{"diary_id", diaryId}, {"user_id", this_id},  {"measurement_id", "0"}, {"mood_type", "3"},
                               {"weather_type", "2"}, {"content", "日记"}, {"local_created_at", createdAt}};
        };
        diaries.saveAllMoodDiaries({diaryEntry("2026-11-20 08:00:00", "8"), diaryEntry("2026-11-18 08:00:00", "7")});
        diaries.saveSingleMoodDiary(diaryEntry("2026-11-25 21:00:00", "-1"));
        diaries.saveSingleMoodDiary(diaryEntry("2026-11-28 21:00:00", "-1"));
        UserDefaults::standard().synchronize();
        AppHome::setPath(own);
    }
    static void TearDownTestSuite()
    {
        delete server;
        delete prepared;
        delete serverData;
    }

    QString documents() const { return home.path() + QStringLiteral("/Documents"); }

    static inline QTemporaryDir* serverData = nullptr;
    static inline QTemporaryDir* prepared = nullptr;
    static inline DevServerProcess* server = nullptr;
    static inline QString ownerServerId;
    QTemporaryDir home;
};

TEST_P(DamagedHomeTest, ReachesAScreenAndKeepsEveryMeasurementNotUploaded)
{
    const DamagedHome c = GetParam();
    ASSERT_TRUE(prepared->isValid() && home.isValid());
    copyHome(prepared->path(), home.path());
    const QString database = documents() + u'/' + StoreSchema::databaseFileName;
    QStringList loggedRows;
    if (c.file == File::DatabaseLog) {
        // Killed after two more weighings, which are still in the store's log.
        const QString own = AppHome::path();
        AppHome::setPath(home.path());
        for (const char* date : {"2026-12-02 07:30:00", "2026-12-03 07:30:00"})
            DBData().saveUserData({{"userid", "1"}, {"user_serverID", ownerServerId}, {"date", date}, {"weight", "61.5"},
                                   {"serverID", "0"}},
                                  "1");
        const QByteArray file = homeFileBytes(database);
        const QByteArray log = homeFileBytes(database + QStringLiteral("-wal"));
        loggedRows = measurementRowsOf(database, true);
        AppHome::setPath(own);
        writeHomeFile(database, file);
        writeHomeFile(database + QStringLiteral("-wal"), log);
        ASSERT_EQ(loggedRows.size(), 3);
    }
    const QString path = documents() + u'/' + damagedFilePath(c.file, ownerServerId);
    const QByteArray original = homeFileBytes(path);
    ASSERT_FALSE(original.isEmpty()) << path.toStdString();
    const QByteArray bytes = damaged(original, c.damage);
    QString leftover;
    if (c.damage == Damage::KilledWriteLeftover) {
        // A write killed before its rename, holding no measurement at all.
        leftover = path + u'.' + kGoneProcess + QStringLiteral(".3");
        writeHomeFile(leftover, PropertyList::toXml(QVariantMap()));
    } else if (c.damage == Damage::Folder) {
        ASSERT_TRUE(QFile::remove(path));
        ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inside")));
    } else {
        writeHomeFile(path, bytes);
    }
    // What SQLite can still read: of a damaged log, the commits before the damage.
    const QStringList notUploaded = measurementRowsOf(database, true);
    if (c.file != File::Database && c.file != File::DatabaseLog)
        ASSERT_EQ(notUploaded, QStringList{kUnsentDay + " 07:30:00 61.5"});

    AppProcess app(home.path(), *server);
    ASSERT_TRUE(app.start({QStringLiteral("--report-screens"), QStringLiteral("--simulated-scale"), QStringLiteral("KM86S"),
                           QStringLiteral("--sim-address"), kDamagedHomeScale, QStringLiteral("--sim-auto-weigh"),
                           QStringLiteral("-1")}))
        << app.report();
    const QString screen = c.screen == Reached::SignInSayingWhy ? QStringLiteral("screen ChoiceViewController")
                                                               : QStringLiteral("screen MainViewController");
    // A damaged store's alert says how many weighings the new store holds: looked at once the app is gone.
    const bool storeTakenOver = c.file == File::Database;
    const QString whyStart = QStringLiteral("alert ") + Localizable::text(QStringLiteral("warm_alert")) + QStringLiteral(": ");
    const QString why = whyStart + (storeTakenOver ? QString() : Localizable::text(QStringLiteral("accountFilesDamaged")));
    const QString diaryWhy = QStringLiteral("alert ") + Localizable::text(QStringLiteral("warm_alert")) + QStringLiteral(": ")
                             + Localizable::text(QStringLiteral("moodDiaryFilesDamaged"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return app.log().contains(screen) || !app.isRunning(); }, 30000)) << app.report();
    if (c.screen == Reached::SignInSayingWhy)
        EXPECT_TRUE(QTest::qWaitFor([&] { return app.log().contains(why) || !app.isRunning(); }, 10000)) << app.report();
    if (c.screen == Reached::MainSayingTakenBack)
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return app.log().contains(whyStart + Localizable::text(QStringLiteral("accountFileTakenBack"))) || !app.isRunning();
        }, 10000)) << app.report();
    if (c.file == File::DiaryNotUploaded)
        EXPECT_TRUE(QTest::qWaitFor([&] { return app.log().contains(diaryWhy) || !app.isRunning(); }, 10000)) << app.report();
    // The history months are read when the history is shown, not at start.
    if (c.file != File::Database && c.file != File::DatabaseLog && c.file != File::HistoryMonth
        && c.screen != Reached::SignInSayingWhy && c.damage != Damage::KilledWriteLeftover)
        EXPECT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(path) || homeFileBytes(path) != bytes; }, 10000))
            << "the damaged file is set aside as the app reads it";
    if (!leftover.isEmpty())
        EXPECT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(leftover); }, 10000)) << "removed at start";
    EXPECT_TRUE(app.isRunning()) << app.report();
    app.kill();
    EXPECT_EQ(app.log().contains(QStringLiteral("accountFilesDamaged")) || app.log().contains(why),
              c.screen == Reached::SignInSayingWhy)
        << app.report();
    if (storeTakenOver) {
        const qsizetype carried = measurementRowsOf(database, true).size();
        const QString told = carried > 0 ? Localizable::text(QStringLiteral("storeDamagedWeighingsKept")).arg(carried)
                                         : Localizable::text(QStringLiteral("storeDamaged"));
        EXPECT_TRUE(app.log().contains(whyStart + told)) << "told exactly what was kept\n" << app.report();
    }

    // Every measurement not uploaded before the start is still on the phone: in the database, or
    // in the damaged one set aside where the app could not read it.
    QStringList kept = measurementRowsOf(database, false);
    const QDir folder(documents());
    for (const QString& aside : folder.entryList({StoreSchema::databaseFileName + QStringLiteral(".unreadable*")}, QDir::Files))
        if (!aside.endsWith(QLatin1String("-wal")) && !aside.endsWith(QLatin1String("-shm")))
            kept += measurementRowsOf(folder.filePath(aside), false);
    for (const QString& row : notUploaded)
        EXPECT_TRUE(kept.contains(row)) << row.toStdString() << " lost; kept " << kept.join(u',').toStdString();
    if (c.file == File::Database && c.damage != Damage::Empty && c.damage != Damage::Folder) {
        QStringList asides = folder.entryList({StoreSchema::databaseFileName + QStringLiteral(".unreadable")}, QDir::Files);
        ASSERT_EQ(asides.size(), 1);
        EXPECT_EQ(homeFileBytes(folder.filePath(asides.first())), bytes) << "the damaged database is kept as it was";
    }
    if (c.file == File::DatabaseLog)
        EXPECT_FALSE(QFileInfo::exists(database + QStringLiteral(".unreadable"))) << "never set aside for its log";
    if (c.file == File::DiaryNotUploaded) {
        EXPECT_EQ(homeFileBytes(path + QStringLiteral(".unreadable")), bytes) << "the damaged file is kept as it was";
        QStringList listed;
        for (const QVariant& section : PropertyList::read(path.section(u'/', 0, -2) + QStringLiteral("/currentUserAllDiries")).toList())
            for (const QVariant& entry : section.toList())
                listed << entry.toMap().value(QStringLiteral("local_created_at")).toString().left(10);
        QStringList notUploadedEntries;
        for (const QVariant& section : PropertyList::read(path).toList())
            for (const QVariant& entry : section.toList())
                notUploadedEntries << entry.toMap().value(QStringLiteral("local_created_at")).toString().left(10);
        EXPECT_EQ(listed, (QStringList{"2026-11-28", "2026-11-25", "2026-11-20", "2026-11-18"}));
        EXPECT_EQ(notUploadedEntries, (QStringList{"2026-11-28", "2026-11-25"})) << "made again from the merged list";
    }
}

// Preferences cut within an entry after the version record and the session (a write that never
// finished): the account stays signed in, the user hears that the settings were damaged, and
// what the other files and the server hold comes back: the bound scale the link connects to (a
// step on it is weighed), the account shown at sign-in, the push switch and the chat account.
TEST_F(DamagedHomeTest, PreferencesCutWithinAnEntryAreToldAndTakenBack)
{
    ASSERT_TRUE(prepared->isValid() && home.isValid());
    copyHome(prepared->path(), home.path());
    const QString preferences = home.path() + QStringLiteral("/preferences.ini");
    const QByteArray original = homeFileBytes(preferences);
    const qsizetype session = original.indexOf("DefaultSession=");
    ASSERT_GE(session, 0) << original.toStdString();
    const qsizetype cut = original.indexOf('\n', session) + 6;
    ASSERT_LT(cut, original.size());
    const QByteArray bytes = original.left(cut);
    ASSERT_TRUE(PreferencesText::read(original).values.contains(QStringLiteral("allowedDevice")));
    ASSERT_FALSE(PreferencesText::read(bytes).values.contains(QStringLiteral("allowedDevice")));
    ASSERT_FALSE(PreferencesText::read(bytes).values.contains(QStringLiteral("username_im")));
    writeHomeFile(preferences, bytes);
    const QString database = documents() + u'/' + StoreSchema::databaseFileName;
    const qsizetype rowsBefore = measurementRowsOf(database, false).size();

    AppProcess app(home.path(), *server);
    ASSERT_TRUE(app.start({QStringLiteral("--report-screens"), QStringLiteral("--simulated-scale"), QStringLiteral("KM86S"),
                           QStringLiteral("--sim-address"), kDamagedHomeScale, QStringLiteral("--sim-weight"),
                           QStringLiteral("62.0"), QStringLiteral("--sim-auto-weigh"), QStringLiteral("1500")}))
        << app.report();
    const QString told = QStringLiteral("alert ") + Localizable::text(QStringLiteral("warm_alert")) + QStringLiteral(": ")
                         + Localizable::text(QStringLiteral("preferencesPartLost"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return app.log().contains(told) || !app.isRunning(); }, 30000)) << app.report();
    EXPECT_TRUE(app.log().contains(QStringLiteral("screen MainViewController"))) << app.report();
    EXPECT_TRUE(QTest::qWaitFor([&] { return measurementRowsOf(database, false).size() > rowsBefore || !app.isRunning(); },
                                30000))
        << "the scale is connected and weighs; " << app.report();
    EXPECT_TRUE(measurementRowsOf(database, false).join(u',').contains(QStringLiteral(" 62.0")));
    const auto restored = [&] {
        const QVariantMap values = PreferencesText::read(homeFileBytes(preferences)).values;
        return values.value(QStringLiteral("allowedDevice")).toString() == kDamagedHomeScale
               && !values.value(QStringLiteral("username_im")).toString().isEmpty()
               && !values.value(QStringLiteral("password_im")).toString().isEmpty()
               && values.value(QStringLiteral("DefaultShowEmail")).toString() == QStringLiteral("13500135000")
               && values.value(QStringLiteral("DoReceivePush")).toString() == QStringLiteral("true");
    };
    EXPECT_TRUE(QTest::qWaitFor(restored, 10000)) << homeFileBytes(preferences).toStdString();
    EXPECT_FALSE(app.log().contains(QStringLiteral("accountFilesDamaged"))) << app.report();
    EXPECT_TRUE(app.isRunning()) << app.report();
    app.kill();
}

namespace {

std::vector<DamagedHome> damagedHomes()
{
    const struct {
        File file;
        const char* name;
        Reached screen;
    } files[] = {
        // Its session still stands in the store and the preferences.
        {File::CurrentUser, "CurrentUser", Reached::MainSayingTakenBack},
        {File::BoundScales, "BoundScales", Reached::Main},
        {File::WeekSeries, "WeekSeries", Reached::Main},
        {File::HistoryMonth, "HistoryMonth", Reached::Main},
    };
    const struct {
        Damage damage;
        const char* name;
    } damages[] = {{Damage::Truncated, "Truncated"},       {Damage::Garbage, "GarbageBytes"},
                   {Damage::DeeplyNested, "DeeplyNested"}, {Damage::Empty, "Empty"},
                   {Damage::WrongRoot, "WrongRootType"},   {Damage::KilledWriteLeftover, "KilledWriteLeftover"}};
    std::vector<DamagedHome> homes;
    for (const auto& f : files) {
        for (const auto& d : damages) {
            // A leftover beside the current user leaves the account as it was.
            const Reached screen = d.damage == Damage::KilledWriteLeftover ? Reached::Main : f.screen;
            homes.push_back({f.file, d.damage, screen, std::string(f.name) + d.name});
        }
    }
    // The preferences lose the version record and the stored session with most of these: the
    // session still stands in the account's file, so the account stays and both come back.
    for (const auto& d : damages)
        if (d.damage != Damage::KilledWriteLeftover)
            homes.push_back({File::Preferences, d.damage, Reached::Main, std::string("Preferences") + d.name});
    homes.push_back({File::Database, Damage::Truncated, Reached::SignInSayingWhy, "DatabaseTruncated"});
    homes.push_back({File::Database, Damage::Garbage, Reached::SignInSayingWhy, "DatabaseGarbageBytes"});
    homes.push_back({File::Database, Damage::Empty, Reached::SignInSayingWhy, "DatabaseEmpty"});
    homes.push_back({File::Database, Damage::Folder, Reached::SignInSayingWhy, "DatabaseReplacedByAFolder"});
    // SQLite reads a damaged log up to the damage: the store it reads is kept, with its account.
    homes.push_back({File::DatabaseLog, Damage::Garbage, Reached::Main, "DatabaseLogGarbageBytes"});
    homes.push_back({File::DatabaseLog, Damage::BitFlipped, Reached::Main, "DatabaseLogBitFlipped"});
    homes.push_back({File::DiaryNotUploaded, Damage::Garbage, Reached::Main, "DiaryNotUploadedGarbageBytes"});
    homes.push_back({File::DiaryNotUploaded, Damage::Truncated, Reached::Main, "DiaryNotUploadedTruncated"});
    return homes;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(FileTimesDamage, DamagedHomeTest, ::testing::ValuesIn(damagedHomes()),
                         [](const ::testing::TestParamInfo<DamagedHome>& info) { return info.param.name; });
