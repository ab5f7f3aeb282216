#include "platform/foundation/AppHome.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/health/HealthStore.h"

#include "support/HeldOpen.h"
#include "support/QtPrinters.h"
#include "support/TestEnvironment.h"
#include "support/Ui.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>
#include <sqlite3.h>

// Counts this test program's waits for the disk.
#include "probes/DiskWaitCount.h"


#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <vector>

namespace {

const QDateTime kMorning(QDate(2024, 2, 10), QTime(8, 0));

// The outcome of one completion, and whether it came only after the call returned.
struct Outcome {
    int calls = 0;
    bool success = false;
    QString error;
    bool insideCall = false;
};

class HealthStoreTest : public ::testing::Test
{
public:
    void TearDown() override { HealthStore::setHealthDataAvailable(true); }

    Outcome save(HealthStore& store, const HealthQuantitySample& sample)
    {
        return run([&](HealthStore::Completion done) { store.saveObject(sample, done); });
    }
    Outcome saveAll(HealthStore& store, const QList<HealthStore::SampleSave>& saves)
    {
        return run([&](HealthStore::Completion done) { store.saveObjects(saves, done); });
    }
    Outcome remove(HealthStore& store, const HealthQuantitySample& sample)
    {
        return run([&](HealthStore::Completion done) { store.deleteObject(sample, done); });
    }
    void allow(HealthStore& store, const QList<HealthQuantityType>& types)
    {
        EXPECT_TRUE(run([&](HealthStore::Completion done) { store.requestAuthorizationToShareTypes(types, {}, done); }).success);
    }
    std::optional<HealthQuantitySample> newest(HealthStore& store, HealthQuantityType type,
                                               const std::optional<HealthStore::DateWindow>& window = std::nullopt)
    {
        std::optional<HealthQuantitySample> found;
        bool answered = false;
        store.mostRecentQuantitySampleOfType(type, window, [&](const auto& sample, const QString&) {
            found = sample;
            answered = true;
        });
        EXPECT_FALSE(answered) << "answered inside the call";
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, 20000));
        return found;
    }

    static HealthQuantitySample weight(double kg, const QDateTime& at)
    {
        return HealthQuantitySample::make(HealthQuantityType::BodyMass, kg, "kg", at, at);
    }

private:
    Outcome run(const std::function<void(HealthStore::Completion)>& call)
    {
        Outcome outcome;
        bool returned = false;
        call([&](bool success, const QString& error) {
            ++outcome.calls;
            outcome.success = success;
            outcome.error = error;
            outcome.insideCall = !returned;
        });
        returned = true;
        EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.calls > 0; }, 20000));
        TestUi::settle();
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_FALSE(outcome.insideCall);
        return outcome;
    }
};

TEST_F(HealthStoreTest, WritingNeedsThePermissionToShareThatKind)
{
    HealthStore store;
    const Outcome refused = save(store, weight(70.5, kMorning));
    EXPECT_FALSE(refused.success);
    EXPECT_FALSE(refused.error.isEmpty());
    EXPECT_TRUE(store.samplesOfType(HealthQuantityType::BodyMass).isEmpty());

    allow(store, {HealthQuantityType::BodyMass});
    EXPECT_TRUE(store.isAuthorizedToShare(HealthQuantityType::BodyMass));
    EXPECT_FALSE(store.isAuthorizedToShare(HealthQuantityType::BodyFatPercentage));
    EXPECT_TRUE(save(store, weight(70.5, kMorning)).success);
    EXPECT_FALSE(save(store, HealthQuantitySample::make(HealthQuantityType::BodyFatPercentage, 0.2, "%", kMorning,
                                                        kMorning))
                     .success);
}

TEST_F(HealthStoreTest, SamplesAreKeptInTheHomeAcrossStores)
{
    {
        HealthStore store;
        allow(store, {HealthQuantityType::BodyMass});
        ASSERT_TRUE(save(store, weight(70.5, kMorning)).success);
    }
    EXPECT_TRUE(QFile::exists(AppHome::filePath(HealthStore::fileName())));

    HealthStore reopened;
    const QList<HealthQuantitySample> samples = reopened.samplesOfType(HealthQuantityType::BodyMass);
    ASSERT_EQ(samples.size(), 1);
    EXPECT_DOUBLE_EQ(samples.first().value, 70.5);
    EXPECT_EQ(samples.first().unit, "kg");
    EXPECT_EQ(samples.first().startDate, kMorning);
    EXPECT_EQ(samples.first().source, "quenvar");
    EXPECT_TRUE(reopened.isAuthorizedToShare(HealthQuantityType::BodyMass));
}

TEST_F(HealthStoreTest, NewestSampleIsFoundByEndDateWithinTheWindow)
{
    HealthStore store;
    allow(store, {HealthQuantityType::BasalEnergyBurned, HealthQuantityType::BodyMass});
    auto energy = [](double kcal, const QDateTime& at) {
        return HealthQuantitySample::make(HealthQuantityType::BasalEnergyBurned, kcal, "kcal", at, at);
    };
    // Saved out of order, across midnight.
    ASSERT_TRUE(save(store, energy(1500, kMorning.addDays(-1))).success);
    ASSERT_TRUE(save(store, energy(1520, kMorning.addSecs(3600))).success);
    ASSERT_TRUE(save(store, energy(1510, kMorning)).success);
    ASSERT_TRUE(save(store, weight(70, kMorning.addDays(1))).success);

    const auto latest = newest(store, HealthQuantityType::BasalEnergyBurned);
    ASSERT_TRUE(latest);
    EXPECT_DOUBLE_EQ(latest->value, 1520);

    const HealthStore::DateWindow yesterday{QDateTime(QDate(2024, 2, 9), QTime(0, 0)),
                                            QDateTime(QDate(2024, 2, 9), QTime(23, 59, 59))};
    const auto thatDay = newest(store, HealthQuantityType::BasalEnergyBurned, yesterday);
    ASSERT_TRUE(thatDay);
    EXPECT_DOUBLE_EQ(thatDay->value, 1500);

    EXPECT_FALSE(newest(store, HealthQuantityType::Height));
}

TEST_F(HealthStoreTest, DeletingRemovesOnlyThatSampleOfThisApp)
{
    HealthStore store;
    allow(store, {HealthQuantityType::BodyMass});
    const HealthQuantitySample kept = weight(70, kMorning);
    HealthQuantitySample removed = weight(71, kMorning.addSecs(60));
    HealthQuantitySample foreign = weight(72, kMorning.addSecs(120));
    foreign.source = "another.app";
    for (const auto& sample : {kept, removed, foreign})
        ASSERT_TRUE(save(store, sample).success);

    EXPECT_TRUE(remove(store, removed).success);
    EXPECT_FALSE(remove(store, removed).success);
    EXPECT_FALSE(remove(store, foreign).success);

    QList<double> left;
    for (const auto& sample : store.samplesOfType(HealthQuantityType::BodyMass))
        left << sample.value;
    EXPECT_EQ(left, (QList<double>{72, 70}));
}

TEST_F(HealthStoreTest, BadSamplesAndUnavailableDataAreRefused)
{
    HealthStore store;
    allow(store, {HealthQuantityType::BodyMass});

    HealthQuantitySample backwards = weight(70, kMorning);
    backwards.endDate = kMorning.addSecs(-1);
    EXPECT_FALSE(save(store, backwards).success);
    HealthQuantitySample anonymous = weight(70, kMorning);
    anonymous.uuid.clear();
    EXPECT_FALSE(save(store, anonymous).success);

    HealthStore::setHealthDataAvailable(false);
    EXPECT_FALSE(HealthStore::isHealthDataAvailable());
    EXPECT_FALSE(save(store, weight(70, kMorning)).success);
    EXPECT_TRUE(store.samplesOfType(HealthQuantityType::BodyMass).isEmpty());
}

TEST_F(HealthStoreTest, SavingTheSameSampleTwiceKeepsOne)
{
    HealthStore store;
    allow(store, {HealthQuantityType::BodyMass});
    HealthQuantitySample sample = weight(70, kMorning);
    ASSERT_TRUE(save(store, sample).success);
    sample.value = 69.8;
    ASSERT_TRUE(save(store, sample).success);

    const QList<HealthQuantitySample> samples = store.samplesOfType(HealthQuantityType::BodyMass);
    ASSERT_EQ(samples.size(), 1);
    EXPECT_DOUBLE_EQ(samples.first().value, 69.8);
}

TEST_F(HealthStoreTest, ABatchWritesWhatMayBeWrittenAndNamesTheFirstRefusal)
{
    HealthStore store;
    allow(store, {HealthQuantityType::BodyMass});
    HealthQuantitySample anonymous = weight(71, kMorning.addSecs(60));
    anonymous.uuid.clear();
    const Outcome outcome =
        saveAll(store, {{weight(70, kMorning), false},
                        {HealthQuantitySample::make(HealthQuantityType::BodyFatPercentage, 0.2, "%", kMorning, kMorning),
                         false},
                        {anonymous, false},
                        {weight(72, kMorning.addSecs(120)), false}});
    EXPECT_FALSE(outcome.success);
    EXPECT_TRUE(outcome.error.contains("bodyFatPercentage")) << outcome.error.toStdString();

    QList<double> kept;
    for (const auto& sample : store.samplesOfType(HealthQuantityType::BodyMass))
        kept << sample.value;
    EXPECT_EQ(kept, (QList<double>{72, 70}));
    EXPECT_TRUE(store.samplesOfType(HealthQuantityType::BodyFatPercentage).isEmpty());
}

// A day's basal sample written again: what is already there over that day, and what stays.
TEST_F(HealthStoreTest, AReplacingSaveTakesOnlyTheAppsOwnNewestSampleOfItsSpan)
{
    const QDateTime dayStart(kMorning.date(), QTime(0, 0));
    const QDateTime dayEnd(kMorning.date(), QTime(23, 59, 59));
    auto energy = [](double kcal, const QDateTime& start, const QDateTime& end, const char* source = "quenvar") {
        HealthQuantitySample sample =
            HealthQuantitySample::make(HealthQuantityType::BasalEnergyBurned, kcal, "kcal", start, end);
        sample.source = source;
        return sample;
    };
    struct Case {
        const char* what;
        QList<HealthQuantitySample> before;
        QList<double> after;  // largest first
    };
    const std::vector<Case> cases{
        {"nothing that day", {}, {1600}},
        {"the app's own of that day", {energy(1500, dayStart, dayEnd)}, {1600}},
        {"another app's of that day", {energy(1500, dayStart, dayEnd, "another.app")}, {1600, 1500}},
        {"the app's own over part of the day", {energy(1500, kMorning, kMorning)}, {1600, 1500}},
        {"the app's own of another day", {energy(1500, dayStart.addDays(-1), dayEnd.addDays(-1))}, {1600, 1500}},
    };
    int file = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A store of its own for each case; the queue's connection follows it from file to file.
        HealthStore store(QDir(TestEnvironment::homePath()).filePath(QStringLiteral("case%1.sqlite").arg(++file)));
        allow(store, {HealthQuantityType::BasalEnergyBurned});
        for (const HealthQuantitySample& sample : c.before)
            ASSERT_TRUE(save(store, sample).success);
        ASSERT_TRUE(saveAll(store, {{energy(1600, dayStart, dayEnd), true}}).success);

        QList<double> values;
        for (const auto& sample : store.samplesOfType(HealthQuantityType::BasalEnergyBurned))
            values << sample.value;
        std::sort(values.begin(), values.end(), std::greater<>());
        EXPECT_EQ(values, c.after);
    }
}

// A save is on the disk before its completion: the store's thread waits for it, once a save, and
// the caller never does, also while the caller flushes files of its own.
TEST_F(HealthStoreTest, ASaveWaitsForTheDiskOnceOnTheStoresThreadAlone)
{
    HealthStore store;
    allow(store, {HealthQuantityType::BodyMass});
    static std::atomic<int> onTheCaller{0};
    onTheCaller = 0;
    diskWaitListener() = [](const char*) {
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            ++onTheCaller;
    };
    for (bool withinAFlush : {false, true}) {
        SCOPED_TRACE(withinAFlush ? "within the caller's flush" : "alone");
        const long long before = diskWaits();
        std::optional<AtomicFile::DurableLater> later;
        if (withinAFlush)
            later.emplace();
        ASSERT_TRUE(save(store, weight(withinAFlush ? 71 : 70, kMorning.addSecs(withinAFlush ? 60 : 0))).success);
        EXPECT_EQ(diskWaits() - before, 1) << "on the disk before the completion, in one wait";
        later.reset();
    }
    diskWaitListener() = nullptr;
    EXPECT_EQ(onTheCaller, 0);
    EXPECT_EQ(store.samplesOfType(HealthQuantityType::BodyMass).size(), 2);
}

TEST_F(HealthStoreTest, TheStoreWritesIntoAFileMadeAnewAtItsPath)
{
    HealthStore store;
    allow(store, {HealthQuantityType::BodyMass});
    ASSERT_TRUE(save(store, weight(70, kMorning)).success);
    // The home is cleared while the app runs (a sign-out that wipes it, a test's new home).
    const QString file = AppHome::filePath(HealthStore::fileName());
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(file + suffix);

    allow(store, {HealthQuantityType::BodyMass});
    ASSERT_TRUE(save(store, weight(71, kMorning)).success);
    const QList<HealthQuantitySample> samples = HealthStore().samplesOfType(HealthQuantityType::BodyMass);
    ASSERT_EQ(samples.size(), 1);
    EXPECT_DOUBLE_EQ(samples.first().value, 71);
}

// The quit asks the store's thread to close the file and waits for it only after ending other
// work: what was queued before runs first, and once waited for, every sample is in the file
// itself, no log beside it, so a process that ends then loses none of them.
TEST_F(HealthStoreTest, AClosingAskedForWithoutWaitingKeepsEveryQueuedSaveInTheFileItself)
{
    HealthStore store;
    allow(store, {HealthQuantityType::BodyMass});
    const QString file = AppHome::filePath(HealthStore::fileName());
    const int batches = 20;
    int answered = 0;
    for (int batch = 0; batch < batches; ++batch) {
        QList<HealthStore::SampleSave> saves;
        for (int i = 0; i < 10; ++i)
            saves.append({weight(60 + batch + i * 0.01, kMorning.addSecs(batch * 100 + i)), false});
        store.saveObjects(saves, [&answered](bool success, const QString&) { answered += success ? 1 : 0; });
    }
    HealthStore::startClosingFile();
    HealthStore::finishQueuedWork();

    EXPECT_FALSE(QFile::exists(file + QStringLiteral("-wal"))) << "the log is written back and removed";
    QTemporaryDir alone;
    const QString copy = alone.filePath(QStringLiteral("alone.sqlite"));
    ASSERT_TRUE(QFile::copy(file, copy));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(copy.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* count = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM samples", -1, &count, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(count, 0), batches * 10);
    sqlite3_finalize(count);
    sqlite3_close(db);
    EXPECT_TRUE(QTest::qWaitFor([&answered] { return answered == batches; }, 20000)) << "every save is answered";
    for (const char* part : {"", "-wal", "-shm"})
        QFile::remove(file + part);
}

// A damaged file (another program's bytes, a store cut short) is kept aside for a look, as the
// main store is, and the samples from then on go into a new file instead of failing.
TEST_F(HealthStoreTest, ADamagedFileIsSetAsideAndTheStoreMadeAnew)
{
    struct Case {
        const char* what;
        std::function<void(const QString& file)> damage;
    };
    const std::vector<Case> cases{
        {"other bytes", [](const QString& file) {
             QFile f(file);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(QByteArray("not a database, only text where the store was; ").repeated(100));
         }},
        {"cut in half", [](const QString& file) {
             QFile f(file);
             ASSERT_TRUE(f.resize(QFileInfo(file).size() / 2));
         }},
    };
    const QString file = AppHome::filePath(HealthStore::fileName());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HealthStore store;
        allow(store, {HealthQuantityType::BodyMass});
        QList<HealthStore::SampleSave> many;
        for (int i = 0; i < 400; ++i)
            many.append({weight(60 + i * 0.01, kMorning.addSecs(i)), false});
        ASSERT_TRUE(saveAll(store, many).success);
        // The app ends, and the file is damaged before the next start.
        HealthStore::closeFile();
        for (const char* log : {"-wal", "-shm"})
            QFile::remove(file + log);
        c.damage(file);
        const QByteArray damaged = [&] {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();

        allow(store, {HealthQuantityType::BodyMass});
        ASSERT_TRUE(save(store, weight(71, kMorning)).success);
        const QList<HealthQuantitySample> samples = store.samplesOfType(HealthQuantityType::BodyMass);
        ASSERT_EQ(samples.size(), 1);
        EXPECT_DOUBLE_EQ(samples.first().value, 71);
        QFile aside(file + QStringLiteral(".unreadable"));
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.readAll(), damaged);
        aside.close();
        HealthStore::closeFile();
        for (const char* part : {"", "-wal", "-shm", ".unreadable"})
            QFile::remove(file + part);
    }
}

// A start's request for a grant the file already holds opens nothing and starts no work on the
// store's thread: a later start with nothing else for the store costs it nothing. Any other state
// of the file is the queue's to find out, and the store's next work meets a file that holds the
// grant, whatever became of the file since the request.
TEST_F(HealthStoreTest, ARequestForAGrantTheFileHoldsOpensNothingAndTheNextSaveStillFindsIt)
{
    const QString file = AppHome::filePath(HealthStore::fileName());
    const QList<HealthQuantityType> kinds{HealthQuantityType::BodyMass, HealthQuantityType::BodyFatPercentage};
    const auto removeAll = [&file] {
        for (const char* part : {"", "-wal", "-shm", ".unreadable"})
            QFile::remove(file + part);
    };
    const auto setUserVersion = [&file](int version) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
        const QByteArray sql = "PRAGMA user_version = " + QByteArray::number(version);
        EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    };
    struct Case {
        const char* what;
        // Leaves the file as an earlier run did; the store's file is closed afterwards.
        std::function<void(HealthStore&)> earlierRun;
        bool requestOpensTheFile;
    };
    const std::vector<Case> cases{
        {"a later start: the grant in the file", [&](HealthStore& store) { allow(store, kinds); }, false},
        {"the grant of fewer kinds than asked now",
         [&](HealthStore& store) { allow(store, {HealthQuantityType::BodyMass}); }, true},
        {"no file yet", [](HealthStore&) {}, true},
        {"another program's bytes",
         [&file](HealthStore&) {
             QFile f(file);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(QByteArray("SQLite format 2 and no database; ").repeated(200));
         },
         true},
        {"an earlier version's file: the grant's rows, none in the header",
         [&](HealthStore& store) {
             allow(store, kinds);
             HealthStore::closeFile();
             setUserVersion(0);
         },
         true},
        {"a header that says more than its rows",
         [&](HealthStore& store) {
             allow(store, {HealthQuantityType::Height});
             HealthStore::closeFile();
             setUserVersion(-1);
         },
         false},
        {"a killed run: the grant in its log alone",
         [&](HealthStore& store) {
             allow(store, kinds);
             HealthStore::finishQueuedWork();
             ASSERT_TRUE(QFile::copy(file, file + ".kept"));
             ASSERT_TRUE(QFile::copy(file + "-wal", file + "-wal.kept"));
             HealthStore::closeFile();
             removeAll();
             ASSERT_TRUE(QFile::rename(file + ".kept", file));
             ASSERT_TRUE(QFile::rename(file + "-wal.kept", file + "-wal"));
         },
         true},
        {"damaged since the grant, its header whole: SQLite finds it short",
         [&](HealthStore& store) {
             allow(store, kinds);
             QList<HealthStore::SampleSave> many;
             for (int i = 0; i < 400; ++i)
                 many.append({weight(60 + i * 0.01, kMorning.addSecs(i)), false});
             ASSERT_TRUE(saveAll(store, many).success);
             HealthStore::closeFile();
             QFile f(file);
             ASSERT_TRUE(f.resize(QFileInfo(file).size() / 2));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HealthStore::closeFile();
        removeAll();
        {
            HealthStore earlier;
            c.earlierRun(earlier);
            HealthStore::closeFile();
        }
        EXPECT_FALSE(heldOpen(file));

        HealthStore store;
        allow(store, kinds);
        HealthStore::finishQueuedWork();
        EXPECT_EQ(heldOpen(file), c.requestOpensTheFile);
        EXPECT_EQ(QFile::exists(file + "-wal"), c.requestOpensTheFile);

        const Outcome saved = saveAll(store, {{weight(71, kMorning.addDays(1)), false},
                                              {HealthQuantitySample::make(HealthQuantityType::BodyFatPercentage, 0.2,
                                                                          "%", kMorning.addDays(1), kMorning.addDays(1)),
                                               false}});
        EXPECT_TRUE(saved.success) << saved.error.toStdString();
        const QList<HealthQuantitySample> weights = store.samplesOfType(HealthQuantityType::BodyMass);
        EXPECT_DOUBLE_EQ(weights.isEmpty() ? 0.0 : weights.first().value, 71);

        // The run that wrote the grant leaves it in the header: every start after it asks in vain.
        HealthStore::closeFile();
        HealthStore later;
        allow(later, kinds);
        HealthStore::finishQueuedWork();
        EXPECT_FALSE(heldOpen(file)) << "the start after";
        EXPECT_FALSE(QFile::exists(file + "-wal")) << "the start after";
    }
    removeAll();
}

// A grant the file holds is answered without the store's thread, yet never ahead of the answers
// to work asked for before it.
TEST_F(HealthStoreTest, AGrantTheFileHoldsIsAnsweredAfterWhatWasAskedBeforeIt)
{
    HealthStore store;
    allow(store, {HealthQuantityType::BodyMass});
    HealthStore::closeFile();

    QStringList answers;
    QList<HealthStore::SampleSave> many;
    for (int i = 0; i < 200; ++i)
        many.append({weight(60 + i * 0.01, kMorning.addSecs(i)), false});
    store.saveObjects(many, [&answers](bool success, const QString&) { answers.append(success ? "saved" : "refused"); });
    store.requestAuthorizationToShareTypes({HealthQuantityType::BodyMass}, {},
                                           [&answers](bool success, const QString&) { answers.append(success ? "granted" : "not granted"); });
    ASSERT_TRUE(QTest::qWaitFor([&answers] { return answers.size() == 2; }, 20000));
    EXPECT_EQ(answers, (QStringList{"saved", "granted"}));
}

TEST(HealthQuantitySampleTest, IdentifiersRoundTrip)
{
    for (HealthQuantityType type : {HealthQuantityType::Height, HealthQuantityType::BodyMass,
                                    HealthQuantityType::BodyFatPercentage, HealthQuantityType::LeanBodyMass,
                                    HealthQuantityType::BodyMassIndex, HealthQuantityType::BasalEnergyBurned}) {
        HealthQuantityType back = HealthQuantityType::Height;
        ASSERT_TRUE(HealthQuantitySample::typeFromIdentifier(HealthQuantitySample::identifier(type), &back));
        EXPECT_EQ(back, type);
    }
    HealthQuantityType unknown;
    EXPECT_FALSE(HealthQuantitySample::typeFromIdentifier("stepCount", &unknown));
    EXPECT_NE(HealthQuantitySample::make(HealthQuantityType::Height, 1.7, "m", kMorning, kMorning).uuid,
              HealthQuantitySample::make(HealthQuantityType::Height, 1.7, "m", kMorning, kMorning).uuid);
}

} // namespace
