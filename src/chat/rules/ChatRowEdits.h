#pragma once

#include "chat/rules/ChatRow.h"

#include <QList>
#include <QString>

#include <optional>

// What the chat list changes when a message leaves it or a page comes in.
namespace ChatRowEdits {

// The rows that go with the message row at `index`: the row itself and the time row above it
// when no other message row stands under that time row. Empty for a time row or no row.
QList<int> rowsToDelete(const QList<ChatRow>& rows, int index);

// The first message row of the message, time rows skipped.
std::optional<int> indexOfMessage(const QList<ChatRow>& rows, const QString& messageId);

int messageRowCount(const QList<ChatRow>& rows);

// After a page of older rows replaced `shownRows` rows with `newRows`, the row to bring to the
// top: the last of the older rows (on the first page, the last row).
int anchorRowAfterPage(int newRows, int shownRows);

} // namespace ChatRowEdits
