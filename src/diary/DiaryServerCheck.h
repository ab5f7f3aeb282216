#pragma once

#include "api/ClientError.h"

#include <QString>
#include <QVariantMap>

#include <functional>

class MoodDiaryManager;

// A change to an uploaded diary entry whose answer never came (the connection timed out or
// dropped) may have been made on the server all the same. Before the entry is shown again the
// phone asks the server for the user's list and takes in what it shows: an edit the list holds is
// the entry's text on the phone too, an entry the list no longer holds is deleted on the phone.
// When the list cannot be read either, the entry keeps its mark of a change under way, for the
// next download of the list to settle.
namespace DiaryServerCheck {

enum class Finding {
    Made,     // the server made the change: the phone has it too (`written` says whether its files took it)
    NotMade,  // the server holds the entry as it was before the change
    Unknown,  // the server's list could not be read
};
using Done = std::function<void(Finding finding, bool written)>;

// A failure after which the server may have made the change: the answer, not the request, was lost.
bool mayHaveBeenMade(const ClientError& error);

// For the edit that would make the entry `edited` (its "diary_id" and new "content").
void afterEdit(const MoodDiaryManager& diaries, const QVariantMap& edited, Done done = {});
// For the deletion of the entry of that id and "local_created_at".
void afterDelete(const MoodDiaryManager& diaries, const QString& diaryId, const QString& createdAt, Done done = {});

} // namespace DiaryServerCheck
