#include "chat/rules/ChatRowEdits.h"

namespace ChatRowEdits {

QList<int> rowsToDelete(const QList<ChatRow>& rows, int index)
{
    if (index < 0 || index >= rows.size() || rows.at(index).isTime)
        return {};
    const bool timeAbove = index > 0 && rows.at(index - 1).isTime;
    const bool nothingBelow = index + 1 >= rows.size() || rows.at(index + 1).isTime;
    if (timeAbove && nothingBelow)
        return {index - 1, index};
    return {index};
}

std::optional<int> indexOfMessage(const QList<ChatRow>& rows, const QString& messageId)
{
    for (int i = 0; i < rows.size(); ++i)
        if (!rows.at(i).isTime && rows.at(i).messageId() == messageId)
            return i;
    return std::nullopt;
}

int messageRowCount(const QList<ChatRow>& rows)
{
    int count = 0;
    for (const ChatRow& row : rows)
        if (!row.isTime)
            ++count;
    return count;
}

int anchorRowAfterPage(int newRows, int shownRows)
{
    return qMax(0, newRows - shownRows - 1);
}

} // namespace ChatRowEdits
