#pragma once

#include "platform/health/HealthQuantitySample.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// Stands in for the phone's health store: quantity samples kept in a SQLite file under the
// app's home ("healthStore.sqlite"). Writing a kind of sample needs the permission to share it,
// which a request grants at once; a request the file already holds, made while the queue holds no
// connection (a later start's), is answered without opening it, and asked again ahead of the
// store's next work. Requests, saves, deletes and the newest-sample query run on the store's own
// queue, one after another in call order, on one connection the queue keeps open;
// each call's writes are one commit, on the disk before its completion. The completions are
// handed back to the main thread as tasks of their own; the error is a text, empty on success.
// isAuthorizedToShare() and samplesOfType() read the file at once. Called on the main thread.
class HealthStore
{
public:
    using Completion = std::function<void(bool success, const QString& error)>;
    using SampleCompletion =
        std::function<void(const std::optional<HealthQuantitySample>& sample, const QString& error)>;

    // Samples whose span lies within [start, end].
    struct DateWindow {
        QDateTime start;
        QDateTime end;
    };

    // An empty path follows the app's home, also when the home moves.
    explicit HealthStore(const QString& path = QString());

    // Whether this device keeps health data; tests switch it off to take the other road.
    static bool isHealthDataAvailable();
    static void setHealthDataAvailable(bool available);
    static QString fileName();  // "healthStore.sqlite"
    // Waits until every save, delete and query already asked for has run (their completions
    // still come on the main thread); the app calls it when it quits, so no sample is lost.
    static void finishQueuedWork();
    // Runs what is queued, then lets go of the file, its log written back into it: when the app
    // quits. A later call opens it again.
    static void closeFile();
    // As closeFile(), without waiting: the store's thread closes the file after what is queued,
    // while the caller ends other work; finishQueuedWork() then waits for the close.
    static void startClosingFile();

    void requestAuthorizationToShareTypes(const QList<HealthQuantityType>& share,
                                          const QList<HealthQuantityType>& read, Completion completion);
    bool isAuthorizedToShare(HealthQuantityType type) const;

    void saveObject(const HealthQuantitySample& sample, Completion completion);

    struct SampleSave {
        HealthQuantitySample sample;
        // The newest sample of its kind within its span goes first when it is the app's own over
        // that same span: a day's sample written again replaces the one written before.
        bool replacesOwnOfItsSpan = false;
    };
    // Saves the samples in one commit, each checked as saveObject() checks it: one refused leaves
    // the others to be written, and the error names the first refusal. A failure to write keeps
    // none of them.
    void saveObjects(const QList<SampleSave>& saves, Completion completion);
    // Only the app's own samples can be deleted.
    void deleteObject(const HealthQuantitySample& sample, Completion completion);
    // The sample with the newest end date, within the window when one is given.
    void mostRecentQuantitySampleOfType(HealthQuantityType type, const std::optional<DateWindow>& window,
                                        SampleCompletion completion);

    // The samples of a kind, newest end date first.
    QList<HealthQuantitySample> samplesOfType(HealthQuantityType type,
                                              const std::optional<DateWindow>& window = std::nullopt) const;

private:
    QString path() const;

    QString m_path;
};
