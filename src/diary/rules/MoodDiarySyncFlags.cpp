#include "diary/rules/MoodDiarySyncFlags.h"

#include "platform/foundation/UserDefaults.h"

QString MoodDiarySyncFlags::downloadingKey(const QString& uid) { return QStringLiteral("isDownloadingMoodDiary") + uid; }
QString MoodDiarySyncFlags::savingKey(const QString& uid) { return QStringLiteral("isSavingMoodDiary") + uid; }
QString MoodDiarySyncFlags::hasSavedKey(const QString& uid) { return QStringLiteral("hasSavedMoodDiary") + uid; }

bool MoodDiarySyncFlags::isBusy(const QString& uid)
{
    const UserDefaults& defaults = UserDefaults::standard();
    return defaults.boolForKey(downloadingKey(uid)) || defaults.boolForKey(savingKey(uid));
}
