#include "community/rules/ExpertListPaging.h"

#include "community/rules/ServerValueReader.h"
#include "platform/foundation/UserDefaults.h"

QVariantMap ExpertListPaging::parameters(bool loadMore, const QString& userId, const std::optional<QString>& category,
                                         const std::optional<QString>& key) const
{
    QVariantMap sent{{QStringLiteral("request_flag"), m_requestFlag},
                     {QStringLiteral("user_id"), userId},
                     {QStringLiteral("page"), QString::number(askedPage(loadMore))}};
    if (category)
        sent.insert(QStringLiteral("expert_category_id"), *category);
    if (key)
        sent.insert(QStringLiteral("key"), *key);
    return sent;
}

void ExpertListPaging::take(const QVariantMap& reply, bool loadMore)
{
    const int asked = askedPage(loadMore);
    const QVariant page = reply.value(QStringLiteral("page"));
    m_currentPage = ServerValueReader::isTextOrNumber(page) ? ServerValueReader::intFrom(reply, "page") : asked;
    const QVariantList more = ServerValueReader::listFrom(reply, "expert_list");
    if (loadMore)
        m_rows += more;
    else
        m_rows = more;
}

void ExpertListPaging::setRelationStatus(const QString& expertId, int relationStatus)
{
    for (QVariant& row : m_rows) {
        QVariantMap entry = row.toMap();
        if (ServerValueReader::textFrom(entry, "user_id") != expertId)
            continue;
        entry.insert(QStringLiteral("relation_status"), relationStatus);
        row = entry;
    }
}

QStringList ExpertCategories::names()
{
    return {QStringLiteral("营养师"), QStringLiteral("健康教练"), QStringLiteral("健康管理师"), QStringLiteral("瑜伽教练")};
}

QString ExpertCategories::nameOf(int number)
{
    return names().value(number - 1, names().first());
}

std::optional<QString> ExpertCategories::stored()
{
    const QString text = UserDefaults::standard().stringForKey(QString::fromLatin1(storageKey));
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

void ExpertCategories::store(int number)
{
    UserDefaults::standard().setObject(QString::number(number), QString::fromLatin1(storageKey));
}
