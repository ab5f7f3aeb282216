#include "measure/MoodDiaryDownload.h"

#include "api/QuenvarClient.h"
#include "diary/rules/MoodDiaryManager.h"
#include "diary/rules/MoodDiarySyncFlags.h"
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

// A flag of work under way in this process: absent while none is, and never waited on to reach
// the disk, as the next start clears it anyway.
void setUnderWay(const QString& key, bool underWay)
{
    UserDefaults& defaults = UserDefaults::standard();
    if (underWay)
        defaults.setBool(true, key, UserDefaults::Lasting::ThisRun);
    else
        defaults.removeObjectForKey(key, UserDefaults::Lasting::ThisRun);
    defaults.synchronize();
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
            setFlag(MoodDiarySyncFlags::hasSavedKey(uid), true);
        setUnderWay(MoodDiarySyncFlags::savingKey(uid), false);
    }
}
} // namespace

bool MoodDiaryDownload::needed(const QString& uid)
{
    const UserDefaults& defaults = UserDefaults::standard();
    if (MoodDiarySyncFlags::isBusy(uid))
        return false;
    // An entry whose upload was out when the app ended is settled by the list once more.
    return !defaults.boolForKey(MoodDiarySyncFlags::hasSavedKey(uid)) || MoodDiaryManager(uid).hasSentUploads();
}

void MoodDiaryDownload::start(const QString& uid, std::function<void()> sessionKicked)
{
    if (!QuenvarClient::isReachable())
        return;
    setUnderWay(MoodDiarySyncFlags::downloadingKey(uid), true);
    QVariantMap params{{QStringLiteral("user_id"), uid}};
    QuenvarClient::sharedClient()->downloadAllMoodDiary(
        params, [uid, sessionKicked](const QVariant& result, const std::optional<ClientError>& error) {
            setUnderWay(MoodDiarySyncFlags::downloadingKey(uid), false);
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
            setUnderWay(MoodDiarySyncFlags::savingKey(uid), true);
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
    const QString downloading = MoodDiarySyncFlags::downloadingKey(QString());
    const QString saving = MoodDiarySyncFlags::savingKey(QString());
    bool forgotten = false;
    for (const QString& key : defaults.allKeys()) {
        if (key.startsWith(downloading) || key.startsWith(saving)) {
            defaults.removeObjectForKey(key, UserDefaults::Lasting::ThisRun);
            forgotten = true;
        }
    }
    if (forgotten)
        defaults.synchronize();
}
