#pragma once

#include <QString>

#include <functional>

// The measuring screen's one-time download of a user's mood diaries: one at a time and none once
// the diaries are saved, as the user's MoodDiarySyncFlags say. The reply and the save belong to
// the user the request was made for, whoever is current when they arrive.
class MoodDiaryDownload
{
public:
    // Neither download nor save runs, and the diaries are not saved yet or hold an entry whose
    // upload was out when the app ended.
    static bool needed(const QString& uid);

    // Only when the server is reachable. The diaries are written on a worker thread; the flags
    // are written on the main thread and synchronised at once.
    static void start(const QString& uid, std::function<void()> sessionKicked);
    // For the quit: returns once no save runs on its worker and the flags of every ended save
    // are written.
    static void finishSaving();
    // For the launch: drops the "downloading" and "saving" flags of every user. A run that ended
    // while a reply was on its way, or was killed while saving, leaves them set, and they would
    // keep that user's diaries from being asked for ever again.
    static void forgetUnfinished();
};
