#include "community/rules/LikeNamesText.h"

#include <QVariantMap>

LikeNamesText::LikeNamesText(const QVariantList& likes, bool expanded, const NameOf& nameOf)
{
    const int shown = expanded ? int(likes.size()) : qMin(int(likes.size()), foldedCount);
    for (int i = 0; i < shown; ++i) {
        if (i > 0)
            m_names += QStringLiteral("，");
        const QString name = nameOf(likes.at(i).toMap());
        m_ranges.append(Range{int(m_names.size()), int(name.size())});
        m_names += name;
    }
    if (!likes.isEmpty())
        m_countText = QStringLiteral("等%1人点赞").arg(likes.size());
}

int LikeNamesText::nameAtCaret(int index) const
{
    for (int i = 0; i < m_ranges.size(); ++i) {
        if (m_ranges.at(i).end() >= index)
            return i;
    }
    return -1;
}
