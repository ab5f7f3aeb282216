#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>
#include <utility>

// The text of a post's likes row: the shown names joined by "，", then "等N人点赞". Each name's
// range is kept as it was written, so a name holding "，" is still one name.
class LikeNamesText
{
public:
    static constexpr int foldedCount = 15;
    using NameOf = std::function<QString(const QVariantMap& like)>;

    struct Range
    {
        int location = 0;
        int length = 0;
        int end() const { return location + length; }
    };

    LikeNamesText() = default;
    // At most 15 names unless `expanded`.
    LikeNamesText(const QVariantList& likes, bool expanded, const NameOf& nameOf);

    const QString& names() const { return m_names; }
    // Empty when nobody liked the post.
    const QString& countText() const { return m_countText; }
    QString text() const { return m_names + m_countText; }
    const QList<Range>& ranges() const { return m_ranges; }
    int shownCount() const { return int(m_ranges.size()); }

    // A tap whose caret lands at `index`: the shown name it belongs to (a caret just after a
    // name, on the left half of the comma, counts as that name), or -1 for the count text, which
    // folds or unfolds the list.
    int nameAtCaret(int index) const;

private:
    QString m_names;
    QString m_countText;
    QList<Range> m_ranges;
};
