#pragma once

#include "measure/HealthStoreWriter.h"
#include "store/DBSaveSteps.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

// The steps of saving a measurement that follow its row, each written to a file of its own: the
// health-store samples, the history cache row, the week series point, for a manual entry letting
// go of the entry left for saving, and once the server has answered, the history cache's
// confirmed row. Each is recorded with the row (DBSaveSteps), in the commit that keeps the row,
// and goes once what it wrote is on the disk: the samples with their store's own commit; the
// files, which wait for no disk as they are written, once they are kept, all of them together,
// later (keepWritten(): when the app goes to the background or ends, and after the start's
// replay). Every one can be done again without doubling what it wrote, so what a kill or a power
// cut left is finished at the next start.
class MeasurementSaveSteps
{
public:
    static const QString healthStep;         // "health"
    static const QString historyStep;        // "history"
    static const QString weekStep;           // "week"
    static const QString manualEntryStep;    // "manual-entry"
    static const QString historyAnswerStep;  // "history-answer"

    // The manual entry the measuring screen saves when it appears: "ManualEntryMeasurement".
    static QString pendingManualEntryKey();

    static DBSaveSteps::Step health(const QStringList& values, const QVariantMap& user, const QDateTime& takenAt);
    static DBSaveSteps::Step history(const QVariantMap& record);
    // `record`: {"weight", "bmi", "bodyfat", "date"} for the week series of the local user `userId`.
    static DBSaveSteps::Step week(const QString& userId, const QVariantMap& record);
    static DBSaveSteps::Step manualEntry();
    // The confirmed row the upload reply's `answer` gave the uploaded `record`.
    static DBSaveSteps::Step historyAnswer(const QVariantMap& record, const QVariantMap& answer);

    explicit MeasurementSaveSteps(const HealthStoreWriter& health);

    // Does the step of the stored row `dataId`. The health step is marked done once its store
    // has written the samples; a step that writes files once they are kept (keepWritten()); the
    // upload identifier's once the server has answered. False when a write failed: the step
    // stays owed for the next start.
    bool perform(qint64 dataId, const DBSaveSteps::Step& step) { return perform(dataId, step, false); }
    // What earlier runs still owe, done now: at start-up, before anything saves again. Their
    // files are kept right after, on the flush thread.
    void finishLeftOver();

    // The server gave the uploaded records their answers (paired by position). In one commit the
    // ids go into the rows through `storeIds`, the rows' upload identifiers are let go of and the
    // history cache's confirmed rows are owed; then those are written. The commit waits for no
    // disk when every answered row's identifier is in its journal: a power cut that takes it back
    // leaves the identifiers, and the rows are sent again under them.
    static void serverAnswered(const QVariantList& records, const QVariantList& answers,
                               const std::function<void()>& storeIds);

    // The history step of a row whose upload is on its way: its provisional row waits for the
    // answer, so that the month's file is written once, with the row the server confirmed. It is
    // written as it is once the upload is handled whatever its end (writeHeld()), after
    // historyHoldMilliseconds() at the latest (1000), and before the written files are kept.
    static void holdForTheAnswer(qint64 dataId, const DBSaveSteps::Step& step);
    static void writeHeld();
    static int& historyHoldMilliseconds();

    // Keeps on the disk the files of every step done since the last keeping (one wait a file
    // and a folder, on the flush thread) and marks those steps done once they are there; when a
    // flush failed they stay owed for the next start.
    static void keepWritten();
    // The same, waiting here: when the program ends.
    static void keepWrittenNow();

private:
    // `again`: a kill, a power cut or a failed flush may have come after the step wrote and
    // before it was marked; its files are written anew.
    bool perform(qint64 dataId, const DBSaveSteps::Step& step, bool again);

    HealthStoreWriter m_health;
};
