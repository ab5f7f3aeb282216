#pragma once

#include <QString>

// The per-user flags, kept in the user defaults, that keep the download of a user's mood diaries
// to one at a time and to none once they are saved: "isDownloadingMoodDiary", "isSavingMoodDiary"
// and "hasSavedMoodDiary", each followed by the user's server id.
namespace MoodDiarySyncFlags {
QString downloadingKey(const QString& uid);
QString savingKey(const QString& uid);
QString hasSavedKey(const QString& uid);
// The user's diaries are being downloaded or stored: the diary waits until they are in.
bool isBusy(const QString& uid);
}
