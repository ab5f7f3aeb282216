#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The rules of a comment's text: at most 140 UTF-16 units, never cut through a character, and
// the emoji panel's delete key that removes a whole emoji.
namespace CommentText {

constexpr int maximumLength = 140;

// The longest start of `text` within the limit that ends between two characters.
QString cutToLimit(const QString& text, int limit = maximumLength);
// `emoji` at the end, or nothing when it would pass the limit.
std::optional<QString> appendEmoji(const QString& text, const QString& emoji, int limit = maximumLength);
// The text without its last character: a panel emoji (two units) or any other character whole.
QString deleteLast(const QString& text, const QStringList& faces);

} // namespace CommentText
