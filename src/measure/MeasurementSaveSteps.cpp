#include "measure/MeasurementSaveSteps.h"

#include "measure/HealthStoreWriter.h"
#include "measure/rules/MeasurementHistoryCache.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/KillPoint.h"
#include "platform/foundation/UserDefaults.h"
#include "store/ChartSeriesCache.h"
#include "store/QuenvarUserDefault.h"

#include <QMap>
#include <QUuid>

#include <utility>

const QString MeasurementSaveSteps::healthStep = QStringLiteral("health");
const QString MeasurementSaveSteps::historyStep = QStringLiteral("history");
const QString MeasurementSaveSteps::weekStep = QStringLiteral("week");
const QString MeasurementSaveSteps::manualEntryStep = QStringLiteral("manual-entry");

namespace {

const QString kHealthValues = QStringLiteral("values");
const QString kHealthPerson = QStringLiteral("user");
const QString kHealthTakenAt = QStringLiteral("taken_at");
const QString kHealthIdentity = QStringLiteral("identity");
const QString kWeekRecord = QStringLiteral("record");
const QString kWeekUserId = QStringLiteral("userid");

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

void MeasurementSaveSteps::CoveringFlush::whenKept(std::function<void()> mark)
{
    if (!m_kept)
        m_waiting.append(std::move(mark));
    else if (*m_kept)
        mark();
}

void MeasurementSaveSteps::CoveringFlush::settle(bool kept)
{
    m_kept = kept;
    for (const std::function<void()>& mark : std::exchange(m_waiting, {})) {
        if (kept)
            mark();
    }
}

MeasurementSaveSteps::MeasurementSaveSteps(HealthStoreWriter& health) : m_health(health) {}

void MeasurementSaveSteps::perform(qint64 dataId, const DBSaveSteps::Step& step, bool again,
                                   const std::shared_ptr<CoveringFlush>& flush)
{
    if (performLeavingTheMark(dataId, step, again, flush))
        DBSaveSteps().done(dataId, step.name);
}

void MeasurementSaveSteps::performMarkingLater(qint64 dataId, const DBSaveSteps::Step& step, QStringList& done)
{
    if (performLeavingTheMark(dataId, step, false, {}))
        done.append(step.name);
}

void MeasurementSaveSteps::markDone(qint64 dataId, const QStringList& done)
{
    DBSaveSteps().done(dataId, done);
}

bool MeasurementSaveSteps::performLeavingTheMark(qint64 dataId, const DBSaveSteps::Step& step, bool again,
                                                 const std::shared_ptr<CoveringFlush>& flush)
{
    const QVariantMap& detail = step.detail;
    if (step.name == healthStep) {
        const QVariantMap user = detail.value(kHealthPerson).toMap();
        const QUuid identity(detail.value(kHealthIdentity).toString());
        const QString name = step.name;
        // Samples the store did not write, or a flush did not keep, are written again at the
        // next start.
        auto markDone = [dataId, name, flush](bool written) {
            if (!written)
                return;
            auto mark = [dataId, name] {
                KillPoint::reach("measurement-health-written");
                DBSaveSteps().done(dataId, name);
            };
            if (flush)
                flush->whenKept(mark);
            else
                mark();
        };
        // Nothing to write any more (a visitor meanwhile, no health store): nothing is owed.
        if (!m_health.writesFor(user) || identity.isNull())
            return true;
        m_health.saveMeasurement(detail.value(kHealthValues).toStringList(), user,
                                 QDateTime::fromMSecsSinceEpoch(detail.value(kHealthTakenAt).toLongLong()), identity,
                                 markDone);
        return false;
    }
    if (step.name == historyStep) {
        if (!again || !MeasurementHistoryCache::holdsRowOf(detail)) {
            MeasurementHistoryCache::toSaveTheDataToTheLocalProvideForTheUseOfHistory(
                {detail}, {QVariantMap{{QStringLiteral("data_id"), QStringLiteral("0")}}});
        }
        KillPoint::reach("measurement-history-cached");
    } else if (step.name == weekStep) {
        // The series are the current user's: another's point waits for his own chart check.
        const QString current = QuenvarUserDefault::GetCurrentUserInfo().value(QStringLiteral("id")).toString();
        if (current == detail.value(kWeekUserId).toString())
            QuenvarUserDefault::SaveMeasurementForDownload_week(QVariantList{detail.value(kWeekRecord)}, 1);
        KillPoint::reach("measurement-week-saved");
    } else if (step.name == manualEntryStep) {
        UserDefaults& defaults = UserDefaults::standard();
        defaults.removeObjectForKey(pendingManualEntryKey());
        defaults.synchronize();
        QuenvarUserDefault::SaveManualEntryUserInfo(std::nullopt);
        KillPoint::reach("manual-entry-consumed");
    }
    return true;
}

void MeasurementSaveSteps::finishLeftOver()
{
    const QList<DBSaveSteps::Step> owed = DBSaveSteps().owed();
    for (const DBSaveSteps::Step& step : owed) {
        // The grant was asked for before the interrupted save wrote; it is asked again in case the
        // kill came first.
        if (step.name == healthStep) {
            m_health.requestAuthorization();
            break;
        }
    }
    // Marked done once their files are kept, as a save's steps are.
    AtomicFile::DurableLater later;
    const auto flush = std::make_shared<CoveringFlush>();
    QMap<qint64, QStringList> done;
    for (const DBSaveSteps::Step& step : owed) {
        if (performLeavingTheMark(step.dataId, step, true, flush))
            done[step.dataId].append(step.name);
    }
    const bool kept = later.makeDurable();
    flush->settle(kept);
    if (!kept)
        return;
    for (auto it = done.cbegin(); it != done.cend(); ++it)
        markDone(it.key(), it.value());
}
