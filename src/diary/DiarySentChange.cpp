#include "diary/DiarySentChange.h"

#include "diary/DiaryServerCheck.h"
#include "diary/rules/MoodDiaryManager.h"

std::function<void(const ClientError& error)> DiarySentChange::whenGone(const MoodDiaryManager& diaries,
                                                                         const QString& createdAt,
                                                                         std::function<void()> settle)
{
    return [diaries, createdAt, settle = std::move(settle)](const ClientError& error) {
        if (!DiaryServerCheck::mayHaveBeenMade(error))
            diaries.markSent(createdAt, false);
        else if (settle)
            settle();
    };
}
