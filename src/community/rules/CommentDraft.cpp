#include "community/rules/CommentDraft.h"

void CommentDraft::keep(const CommentTarget& target, const QString& content, const QVariant& picture)
{
    if (content.isEmpty() && !picture.isValid())
        return;
    if (m_target != target)
        clear();
    m_target = target;
    if (!content.isEmpty())
        m_content = content;
    if (picture.isValid())
        m_picture = picture;
}

void CommentDraft::clear()
{
    m_target.reset();
    m_content.clear();
    m_picture = QVariant();
}

std::optional<CommentDraft::Offer> CommentDraft::offerFor(const CommentTarget& target) const
{
    if (m_target != target)
        return std::nullopt;
    return Offer{m_content, m_picture};
}

void CommentDraft::clearFor(const CommentTarget& target)
{
    if (m_target == target)
        clear();
}
