#pragma once

#include "api/ClientError.h"

#include <QString>

#include <functional>

class MoodDiaryManager;

// A diary entry's change on its way to the server is marked on the entry until the answer (see
// MoodDiaryManager::markSent). A failure that comes after the screen was left: a refusal takes
// the mark off (the server changed nothing, and neither did the phone); after a lost connection
// the server may have made the change all the same: `settle` asks it (DiaryServerCheck), and
// without one the mark stays for the next download of the list to settle.
namespace DiarySentChange {

std::function<void(const ClientError& error)> whenGone(const MoodDiaryManager& diaries, const QString& createdAt,
                                                       std::function<void()> settle = {});

} // namespace DiarySentChange
