#include "community/rules/ExpertTopicPaging.h"

#include "community/rules/ServerValueReader.h"

QVariantMap ExpertTopicPaging::parameters(Load load, const QVariantMap& base) const
{
    QVariantMap sent = base;
    if (load != Load::More) {
        sent.insert(QStringLiteral("page"), QStringLiteral("1"));
        return sent;
    }
    if (!m_topics.isEmpty()) {
        const QString stamp = ServerValueReader::textFrom(m_topics.last().toMap(), "updated_at");
        if (!stamp.isEmpty())
            sent.insert(QStringLiteral("last_update_time"), stamp);
    }
    return sent;
}

bool ExpertTopicPaging::take(Load load, const QVariantMap& reply)
{
    const QVariantList more = ServerValueReader::listFrom(reply, "topic_list");
    if (more.isEmpty())
        return false;
    if (ServerValueReader::isTextOrNumber(reply.value(QStringLiteral("page"))))
        m_currentPage = ServerValueReader::intFrom(reply, "page");
    if (load == Load::More)
        m_topics += more;
    else
        m_topics = more;
    return true;
}

bool ExpertTopicPaging::replaceTopic(int index, const QVariantMap& topic)
{
    if (index < 0 || index >= m_topics.size())
        return false;
    m_topics[index] = topic;
    return true;
}

ExpertTopicHeader ExpertTopicHeader::fromReply(const QVariantMap& reply)
{
    ExpertTopicHeader header;
    header.backImage = ServerValueReader::textFrom(reply, "black_images");
    header.avatar = ServerValueReader::textFrom(reply, "avatar");
    header.accountName = ServerValueReader::textFrom(reply, "account_name");
    header.usernameIm = ServerValueReader::textFrom(reply, "username_im");
    header.topicCount = ServerValueReader::textFrom(reply, "topic_count", QStringLiteral("0"));
    header.fansCount = ServerValueReader::textFrom(reply, "fans_count", QStringLiteral("0"));
    header.filled = true;
    return header;
}

QString ExpertTopicHeader::shownName() const
{
    return filled ? accountName : placeholderTitle();
}

QString ExpertTopicHeader::placeholderTitle()
{
    return QStringLiteral("vuri健康专家团");
}
