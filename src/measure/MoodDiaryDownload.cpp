#include "measure/MoodDiaryDownload.h"

#include "api/QuenvarClient.h"
#include "diary/rules/MoodDiaryManager.h"
#include "platform/foundation/UserDefaults.h"
#include "ui/ServerErrorText.h"

#include "platform/foundation/MainQueue.h"

#include <QMutex>
#include <QThreadPool>

namespace {
// The saves' own worker, waited for at the quit (the global pool is only waited for after the
// application object has begun to go).
QThreadPool* saveWorker()
{
    static QThreadPool* pool = new QThreadPool;
    return pool;
}

void setFlag(const QString& key, bool value)
{
    UserDefaults::standard().setBool(value, key);
    UserDefaults::standard().synchronize();
}

// Saves that ended on the worker and whose flags the main thread has not written yet (user id,
// saved or not). The quit writes them too, so no flag says "saving" for ever.
struct EndedSaves {
    QMutex mutex;
    QList<QPair<QString, bool>> list;
};

EndedSaves& endedSaves()
{
    static auto* saves = new EndedSaves;
    return *saves;
}

void writeEndedSaves()
{
    QList<QPair<QString, bool>> ended;
    {
        QMutexLocker lock(&endedSaves().mutex);
        ended.swap(endedSaves().list);
    }
    for (const auto& [uid, saved] : ended) {
        if (saved)
            setFlag(MoodDiaryDownload::hasSavedKey(uid), true);
        setFlag(MoodDiaryDownload::savingKey(uid), false);
    }
}
} // namespace

QString MoodDiaryDownload::downloadingKey(const QString& uid) { return QStringLiteral("isDownloadingMoodDiary") + uid; }
QString MoodDiaryDownload::savingKey(const QString& uid) { return QStringLiteral("isSavingMoodDiary") + uid; }
QString MoodDiaryDownload::hasSavedKey(const QString& uid) { return QStringLiteral("hasSavedMoodDiary") + uid; }

bool MoodDiaryDownload::needed(const QString& uid)
{
    const UserDefaults& defaults = UserDefaults::standard();
    if (defaults.boolForKey(downloadingKey(uid)) || defaults.boolForKey(savingKey(uid)))
        return false;
    // An entry whose upload was out when the app ended is settled by the list once more.
    return !defaults.boolForKey(hasSavedKey(uid)) || MoodDiaryManager(uid).hasSentUploads();
}

void MoodDiaryDownload::start(const QString& uid, std::function<void()> sessionKicked)
{
    if (!QuenvarClient::isReachable())
        return;
    setFlag(downloadingKey(uid), true);
    QVariantMap params{{QStringLiteral("user_id"), uid}};
    QuenvarClient::sharedClient()->downloadAllMoodDiary(
        params, [uid, sessionKicked](const QVariant& result, const std::optional<ClientError>& error) {
            setFlag(downloadingKey(uid), false);
            if (error) {
                if (ServerErrorText::isSessionKicked(error) && sessionKicked)
                    sessionKicked();
                return;
            }
            const QVariantList diaries = result.toMap().value(QStringLiteral("diaries")).toList();
            if (diaries.isEmpty()) {
                MoodDiaryManager(uid).forgetSentUploads();
                return;
            }
            setFlag(savingKey(uid), true);
            saveWorker()->start([uid, diaries] {
                const bool saved = MoodDiaryManager(uid).saveAllMoodDiaries(diaries);
                {
                    QMutexLocker lock(&endedSaves().mutex);
                    endedSaves().list.append({uid, saved});
                }
                MainQueue::post(writeEndedSaves);
            });
        });
}

void MoodDiaryDownload::finishSaving()
{
    saveWorker()->waitForDone();
    writeEndedSaves();
}

void MoodDiaryDownload::forgetUnfinished()
{
    UserDefaults& defaults = UserDefaults::standard();
    const QString downloading = downloadingKey(QString());
    const QString saving = savingKey(QString());
    bool forgotten = false;
    for (const QString& key : defaults.allKeys()) {
        if (key.startsWith(downloading) || key.startsWith(saving)) {
            defaults.removeObjectForKey(key);
            forgotten = true;
        }
    }
    if (forgotten)
        defaults.synchronize();
}
