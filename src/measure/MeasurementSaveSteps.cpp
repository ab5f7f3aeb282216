#include "measure/MeasurementSaveSteps.h"

#include "measure/rules/MeasurementHistoryCache.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/DiskFlush.h"
#include "platform/foundation/KillPoint.h"
#include "platform/foundation/NumberText.h"
#include "platform/foundation/UserDefaults.h"
#include "store/ChartSeriesCache.h"
#include "store/ChartSeriesFiles.h"
#include "store/DBData.h"
#include "store/PropertyListFolder.h"
#include "store/QuenvarDBManager.h"
#include "store/QuenvarUserDefault.h"
#include "store/StoreTransaction.h"

#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <utility>

const QString MeasurementSaveSteps::healthStep = QStringLiteral("health");
const QString MeasurementSaveSteps::historyStep = QStringLiteral("history");
const QString MeasurementSaveSteps::weekStep = QStringLiteral("week");
const QString MeasurementSaveSteps::manualEntryStep = QStringLiteral("manual-entry");
const QString MeasurementSaveSteps::historyAnswerStep = QStringLiteral("history-answer");

namespace {

const QString kHealthValues = QStringLiteral("values");
const QString kHealthPerson = QStringLiteral("user");
const QString kHealthTakenAt = QStringLiteral("taken_at");
const QString kHealthIdentity = QStringLiteral("identity");
const QString kWeekRecord = QStringLiteral("record");
const QString kWeekUserId = QStringLiteral("userid");
const QString kAnsweredRecord = QStringLiteral("record");
const QString kAnswer = QStringLiteral("answer");

// A step done whose files wait to be kept on the disk, its mark with them.
struct Written {
    qint64 dataId = 0;
    QString name;
    DiskFlush::Files files;
};

// The steps done since the last keeping, of the home they were done in. Main thread only.
QList<Written>& writtenSteps()
{
    static QList<Written>* written = [] {
        auto* steps = new QList<Written>;
        // Another home's store has other rows under the same ids.
        AppHome::addResetHandler([steps] { steps->clear(); });
        return steps;
    }();
    return *written;
}

void remember(qint64 dataId, const QString& name, QStringList files, QStringList folders = {})
{
    for (const QString& file : std::as_const(files)) {
        const QString folder = QFileInfo(file).path();
        if (!folders.contains(folder))
            folders.append(folder);
    }
    writtenSteps().append({dataId, name, {std::move(files), std::move(folders)}});
}

DiskFlush::Files filesOf(const QList<Written>& steps)
{
    DiskFlush::Files all;
    for (const Written& step : steps) {
        all.files += step.files.files;
        all.folders += step.files.folders;
    }
    all.files.removeDuplicates();
    all.folders.removeDuplicates();
    return all;
}

void markDone(const QList<Written>& steps)
{
    QMap<qint64, QStringList> done;
    for (const Written& step : steps)
        done[step.dataId].append(step.name);
    for (auto it = done.cbegin(); it != done.cend(); ++it)
        DBSaveSteps().done(it.key(), it.value());
}

// History steps waiting for their row's upload to be answered, of the home they were held in and
// before any sign-out wipe. Main thread only.
struct Held {
    qint64 dataId = 0;
    DBSaveSteps::Step step;
    quint64 filesGeneration = 0;
};

QList<Held>& heldSteps()
{
    static QList<Held>* held = [] {
        auto* steps = new QList<Held>;
        AppHome::addResetHandler([steps] { steps->clear(); });
        return steps;
    }();
    return *held;
}

bool hasServerId(qint64 dataId)
{
    return DBData().rowsWithServerIds({dataId}).contains(dataId);
}

} // namespace

QString MeasurementSaveSteps::pendingManualEntryKey() { return QStringLiteral("ManualEntryMeasurement"); }

DBSaveSteps::Step MeasurementSaveSteps::health(const QStringList& values, const QVariantMap& user,
                                               const QDateTime& takenAt)
{
    const QVariantMap person{{QStringLiteral("usertype"), user.value(QStringLiteral("usertype")).toString()},
                             {QStringLiteral("height"), user.value(QStringLiteral("height")).toString()}};
    return {0, healthStep,
            {{kHealthValues, values},
             {kHealthPerson, person},
             {kHealthTakenAt, takenAt.toMSecsSinceEpoch()},
             {kHealthIdentity, QUuid::createUuid().toString(QUuid::WithoutBraces)}}};
}

DBSaveSteps::Step MeasurementSaveSteps::history(const QVariantMap& record) { return {0, historyStep, record}; }

DBSaveSteps::Step MeasurementSaveSteps::week(const QString& userId, const QVariantMap& record)
{
    return {0, weekStep, {{kWeekUserId, userId}, {kWeekRecord, record}}};
}

DBSaveSteps::Step MeasurementSaveSteps::manualEntry() { return {0, manualEntryStep, {}}; }

DBSaveSteps::Step MeasurementSaveSteps::historyAnswer(const QVariantMap& record, const QVariantMap& answer)
{
    return {0, historyAnswerStep, {{kAnsweredRecord, record}, {kAnswer, answer}}};
}

MeasurementSaveSteps::MeasurementSaveSteps(const HealthStoreWriter& health) : m_health(health) {}

bool MeasurementSaveSteps::perform(qint64 dataId, const DBSaveSteps::Step& step, bool again)
{
    const QVariantMap& detail = step.detail;
    const QString& name = step.name;
    if (name == healthStep) {
        const QVariantMap user = detail.value(kHealthPerson).toMap();
        const QUuid identity(detail.value(kHealthIdentity).toString());
        // Nothing to write any more (a visitor meanwhile, no health store): nothing is owed.
        if (!m_health.writesFor(user) || identity.isNull()) {
            DBSaveSteps().done(dataId, name);
            return true;
        }
        // The store's commit keeps the samples: done when it has. Samples it did not write are
        // written again at the next start.
        m_health.saveMeasurement(detail.value(kHealthValues).toStringList(), user,
                                 QDateTime::fromMSecsSinceEpoch(detail.value(kHealthTakenAt).toLongLong()), identity,
                                 [dataId, name](bool written) {
                                     if (!written)
                                         return;
                                     KillPoint::reach("measurement-health-written");
                                     DBSaveSteps().done(dataId, name);
                                 });
        return true;
    }
    // The upload identifier goes with the server's answer.
    if (name == DBSaveSteps::uploadStep())
        return true;

    // The files are written at once, and kept later: the step stays owed until they are.
    const AtomicFile::NoDiskWait noWait;
    QStringList files;
    QStringList folders;
    if (name == historyStep) {
        // The provisional row, unless it is there (a replay) or the server has answered the row
        // (its confirmed row is written by its own step).
        if ((!again || !MeasurementHistoryCache::holdsRowOf(detail)) && !hasServerId(dataId)) {
            MeasurementHistoryCache::toSaveTheDataToTheLocalProvideForTheUseOfHistory(
                {detail}, {QVariantMap{{QStringLiteral("data_id"), QStringLiteral("0")}}});
        }
        KillPoint::reach("measurement-history-cached");
        files = MeasurementHistoryCache::filesOf(detail);
    } else if (name == historyAnswerStep) {
        const QVariantMap record = detail.value(kAnsweredRecord).toMap();
        const QVariantMap answer = detail.value(kAnswer).toMap();
        if (!again || !MeasurementHistoryCache::holdsConfirmedRowOf(record, answer))
            MeasurementHistoryCache::toSaveTheDataToTheLocalProvideForTheUseOfHistory({record}, {answer});
        files = MeasurementHistoryCache::filesOf(record, answer);
    } else if (name == weekStep) {
        // The series are the current user's: another's point waits for his own chart check.
        const QString user = detail.value(kWeekUserId).toString();
        const QString current = QuenvarUserDefault::GetCurrentUserInfo().value(QStringLiteral("id")).toString();
        if (current == user)
            QuenvarUserDefault::SaveMeasurementForDownload_week(QVariantList{detail.value(kWeekRecord)}, 1);
        KillPoint::reach("measurement-week-saved");
        const ChartSeriesFiles series = ChartSeriesFiles::forUser(user);
        if (series.isUsable()) {
            for (ChartSeriesFiles::Indicator indicator : ChartSeriesFiles::indicators)
                files.append(series.filePath(indicator, ChartSeriesFiles::Period::Week));
        }
    } else if (name == manualEntryStep) {
        UserDefaults& defaults = UserDefaults::standard();
        defaults.removeObjectForKey(pendingManualEntryKey());
        defaults.synchronize();
        QuenvarUserDefault::SaveManualEntryUserInfo(std::nullopt);
        KillPoint::reach("manual-entry-consumed");
        if (!QuenvarUserDefault::GetManualEntryUserInfo().isEmpty())
            return false;
        files.append(UserDefaults::filePath());
        // The profile's file is gone: its folder's entry is what is kept.
        folders.append(PropertyListFolder::documents().path());
    } else {
        // A step of a later version: left for it.
        return true;
    }
    // An earlier run may have written these and failed to flush them: Linux then marked their
    // pages clean, and a flush now would succeed without writing them. Their bytes go into new
    // files before they are kept and the step is marked done.
    if (again) {
        for (const QString& file : std::as_const(files)) {
            // Not written anew (a file that cannot be read now), the step stays owed.
            if (!AtomicFile::rewrite(file))
                return false;
        }
    }
    if (!noWait.allWritten())
        return false;
    remember(dataId, name, files, folders);
    return true;
}

void MeasurementSaveSteps::finishLeftOver()
{
    // Most starts find no step at all, and then have nothing to forget either: the forgetting
    // takes the store's write lock twice for nothing.
    QList<DBSaveSteps::Step> owed = DBSaveSteps().owed();
    if (!owed.isEmpty()) {
        DBSaveSteps().forgetWhatIsNoLongerOwed();
        owed = DBSaveSteps().owed();
    }
    for (const DBSaveSteps::Step& step : owed) {
        // The grant was asked for before the interrupted save wrote; it is asked again in case the
        // kill came first.
        if (step.name == healthStep) {
            m_health.requestAuthorization();
            break;
        }
    }
    for (const DBSaveSteps::Step& step : owed)
        perform(step.dataId, step, true);
    keepWritten();
}

void MeasurementSaveSteps::serverAnswered(const QVariantList& records, const QVariantList& answers,
                                          const std::function<void()>& storeIds)
{
    QList<qint64> answeredRows;
    QList<DBSaveSteps::Step> confirmed;
    for (int i = 0; i < records.size() && i < answers.size(); ++i) {
        const QVariantMap record = records.at(i).toMap();
        const qint64 rowId = NumberText::integerValue(record.value(QStringLiteral("id")));
        if (rowId <= 0)
            continue;
        DBSaveSteps::Step step = historyAnswer(record, answers.at(i).toMap());
        step.dataId = rowId;
        confirmed.append(step);
        if (NumberText::integerValue(answers.at(i).toMap().value(QStringLiteral("data_id"))) > 0)
            answeredRows.append(rowId);
    }
    QSet<qint64> journaled;
    for (const DBSaveSteps::Step& step : DBSaveSteps().owedOf(DBSaveSteps::uploadStep(), answeredRows))
        journaled.insert(step.dataId);
    {
        // A row whose identifier lives only in the identifiers file, which the client lets go of
        // next: its id must be on the disk before.
        const bool everyIdentifierJournaled = std::all_of(answeredRows.cbegin(), answeredRows.cend(),
                                                          [&journaled](qint64 row) { return journaled.contains(row); });
        const auto db = QuenvarDBManager::defaultDBManager()->dataBase();
        const StoreTransaction commit = everyIdentifierJournaled ? StoreTransaction(db)
                                                                 : StoreTransaction(db, StoreTransaction::ToTheDisk());
        storeIds();
        DBSaveSteps steps;
        for (qint64 row : std::as_const(answeredRows))
            steps.done(row, DBSaveSteps::uploadStep());
        for (const DBSaveSteps::Step& step : std::as_const(confirmed))
            steps.owe(step.dataId, {step});
    }
    MeasurementSaveSteps written{HealthStoreWriter(nullptr)};
    for (const DBSaveSteps::Step& step : std::as_const(confirmed))
        written.perform(step.dataId, step);
    // A held provisional row of an answered row is now left out: its month holds the confirmed one.
    writeHeld();
}

void MeasurementSaveSteps::holdForTheAnswer(qint64 dataId, const DBSaveSteps::Step& step)
{
    heldSteps().append({dataId, step, QuenvarUserDefault::filesGeneration()});
    QTimer::singleShot(historyHoldMilliseconds(), [] { writeHeld(); });
}

int& MeasurementSaveSteps::historyHoldMilliseconds()
{
    static int milliseconds = 1000;
    return milliseconds;
}

void MeasurementSaveSteps::writeHeld()
{
    const QList<Held> held = std::exchange(heldSteps(), {});
    MeasurementSaveSteps steps{HealthStoreWriter(nullptr)};
    for (const Held& step : held) {
        // Wiped with its row by a sign-out meanwhile.
        if (step.filesGeneration == QuenvarUserDefault::filesGeneration())
            steps.perform(step.dataId, step.step);
    }
}

void MeasurementSaveSteps::keepWritten()
{
    writeHeld();
    const QList<Written> round = std::exchange(writtenSteps(), {});
    if (round.isEmpty())
        return;
    const QString home = AppHome::path();
    // A flush that failed may have reported its loss once only: its steps are not flushed
    // again in this run, they stay owed for the next start.
    DiskFlush::later(filesOf(round), [round, home](bool kept) {
        if (kept && AppHome::path() == home)
            markDone(round);
    });
}

void MeasurementSaveSteps::keepWrittenNow()
{
    writeHeld();
    const QList<Written> round = std::exchange(writtenSteps(), {});
    DiskFlush::finish();
    if (!round.isEmpty() && DiskFlush::now(filesOf(round)))
        markDone(round);
}

