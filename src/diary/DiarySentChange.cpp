#include "diary/DiarySentChange.h"

#include "diary/rules/MoodDiaryManager.h"

std::function<void(const ClientError& error)> DiarySentChange::whenGone(const MoodDiaryManager& diaries,
                                                                         const QString& createdAt)
{
    return [diaries, createdAt](const ClientError& error) {
        if (error.domain() != ClientError::networkErrorDomain())
            diaries.markSent(createdAt, false);
    };
}
