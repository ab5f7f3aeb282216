#include "community/rules/CommentText.h"

#include <QTextBoundaryFinder>

namespace CommentText {

QString cutToLimit(const QString& text, int limit)
{
    if (text.size() <= limit)
        return text;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    characters.setPosition(limit);
    if (!characters.isAtBoundary())
        characters.toPreviousBoundary();
    return text.left(qMax<qsizetype>(0, characters.position()));
}

std::optional<QString> appendEmoji(const QString& text, const QString& emoji, int limit)
{
    if (text.size() + emoji.size() > limit)
        return std::nullopt;
    return text + emoji;
}

QString deleteLast(const QString& text, const QStringList& faces)
{
    if (text.isEmpty())
        return text;
    if (text.size() >= 2 && faces.contains(text.right(2)))
        return text.chopped(2);
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    characters.toEnd();
    const qsizetype start = characters.toPreviousBoundary();
    return text.left(qMax<qsizetype>(0, start));
}

} // namespace CommentText
