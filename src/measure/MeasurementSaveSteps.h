#pragma once

#include "store/DBSaveSteps.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class HealthStoreWriter;

// The steps of saving a measurement that follow its row, each written to a file of its own: the
// health-store samples, the history cache row, the week series point and, for a manual entry,
// letting go of the entry left for saving. Each is recorded with the row (DBSaveSteps) and marked
// done once it is; every one can be done again without doubling what it wrote, so what a kill
// left is finished at the next start.
class MeasurementSaveSteps
{
public:
    static const QString healthStep;       // "health"
    static const QString historyStep;      // "history"
    static const QString weekStep;         // "week"
    static const QString manualEntryStep;  // "manual-entry"

    // The manual entry the measuring screen saves when it appears: "ManualEntryMeasurement".
    static QString pendingManualEntryKey();

    static DBSaveSteps::Step health(const QStringList& values, const QVariantMap& user, const QDateTime& takenAt);
    static DBSaveSteps::Step history(const QVariantMap& record);
    // `record`: {"weight", "bmi", "bodyfat", "date"} for the week series of the local user `userId`.
    static DBSaveSteps::Step week(const QString& userId, const QVariantMap& record);
    static DBSaveSteps::Step manualEntry();

    // What the flush that keeps several steps' writes found. A step whose own answer may come
    // first (the health store's) is marked done once the flush has kept its writes, and never
    // when they may be lost: it then stays owed.
    class CoveringFlush
    {
    public:
        void whenKept(std::function<void()> mark);
        void settle(bool kept);

    private:
        std::optional<bool> m_kept;
        QList<std::function<void()>> m_waiting;
    };

    explicit MeasurementSaveSteps(HealthStoreWriter& health);

    // Does the step of the stored row `dataId` and marks it done; the health step is marked once
    // the store has written its samples and, with `flush`, once that flush kept them.
    void perform(qint64 dataId, const DBSaveSteps::Step& step, const std::shared_ptr<CoveringFlush>& flush = {})
    {
        perform(dataId, step, false, flush);
    }
    // The same, with the step's mark left in `done` to be written with others in one go
    // (markDone), once the flush that covers its writes kept them.
    void performMarkingLater(qint64 dataId, const DBSaveSteps::Step& step, QStringList& done);
    static void markDone(qint64 dataId, const QStringList& done);
    // What earlier saves still owe, done now: at start-up, before anything saves again.
    void finishLeftOver();

private:
    // `again`: a kill may have come after the step wrote and before it was marked.
    void perform(qint64 dataId, const DBSaveSteps::Step& step, bool again, const std::shared_ptr<CoveringFlush>& flush);
    // True when the step is done and its mark is the caller's to write.
    bool performLeavingTheMark(qint64 dataId, const DBSaveSteps::Step& step, bool again,
                               const std::shared_ptr<CoveringFlush>& flush);

    HealthStoreWriter& m_health;
};
