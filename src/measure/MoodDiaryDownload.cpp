#include "measure/MoodDiaryDownload.h"

#include "account/ServerErrorText.h"
#include "api/QuenvarClient.h"
#include "diary/MoodDiaryManager.h"
#include "platform/foundation/UserDefaults.h"

#include <QCoreApplication>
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
} // namespace

QString MoodDiaryDownload::downloadingKey(const QString& uid) { return QStringLiteral("isDownloadingMoodDiary") + uid; }
QString MoodDiaryDownload::savingKey(const QString& uid) { return QStringLiteral("isSavingMoodDiary") + uid; }
QString MoodDiaryDownload::hasSavedKey(const QString& uid) { return QStringLiteral("hasSavedMoodDiary") + uid; }

bool MoodDiaryDownload::needed(const QString& uid)
{
    const UserDefaults& defaults = UserDefaults::standard();
    return !defaults.boolForKey(hasSavedKey(uid)) && !defaults.boolForKey(downloadingKey(uid))
           && !defaults.boolForKey(savingKey(uid));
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
            if (diaries.isEmpty())
                return;
            setFlag(savingKey(uid), true);
            saveWorker()->start([uid, diaries] {
                const bool saved = MoodDiaryManager(uid).saveAllMoodDiaries(diaries);
                QMetaObject::invokeMethod(QCoreApplication::instance(), [uid, saved] {
                    if (saved)
                        setFlag(hasSavedKey(uid), true);
                    setFlag(savingKey(uid), false);
                }, Qt::QueuedConnection);
            });
        });
}

void MoodDiaryDownload::finishSaving()
{
    saveWorker()->waitForDone();
}
