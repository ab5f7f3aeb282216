#include "community/rules/Posts.h"

#include "community/rules/RelativeTimeText.h"
#include "community/rules/ServerValueReader.h"
#include "platform/foundation/NumberText.h"

namespace {

std::optional<QVariantList> optionalList(const QVariantMap& dic, const char* key)
{
    const QVariant value = dic.value(QLatin1String(key));
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    return value.toList();
}

} // namespace

Posts::Posts(const QVariantMap& dic)
    : m_topicId(ServerValueReader::textFrom(dic, "topic_id", QString())),
      m_title(ServerValueReader::textFrom(dic, "title")),
      m_clubId(ServerValueReader::textFrom(dic, "club_id", QString())),
      m_clubName(ServerValueReader::textFrom(dic, "club_name", QString())),
      m_content(ServerValueReader::textFrom(dic, "content")),
      m_contentCompleteFlag(ServerValueReader::intFrom(dic, "content_complete_flag")),
      m_createdAt(ServerValueReader::textFrom(dic, "created_at", QString())),
      m_updatedAt(ServerValueReader::textFrom(dic, "updated_at", QString())),
      m_likeCount(ServerValueReader::intFrom(dic, "like_count")),
      m_likeFlag(ServerValueReader::intFrom(dic, "like_flag")),
      m_reviewCount(ServerValueReader::intFrom(dic, "review_count")),
      m_collectCount(ServerValueReader::intFrom(dic, "collect_count")),
      m_collectFlag(ServerValueReader::intFrom(dic, "collect_flag")),
      m_score(ServerValueReader::isTextOrNumber(dic.value(QStringLiteral("score")))
                  ? double(NumberText::floatValue(dic.value(QStringLiteral("score"))))
                  : 0.0),
      m_hot(ServerValueReader::intFrom(dic, "hot")),
      m_essence(ServerValueReader::intFrom(dic, "essence")),
      m_top(ServerValueReader::intFrom(dic, "top")),
      m_imgFlag(ServerValueReader::intFrom(dic, "img_flag")),
      m_topicFlag(ServerValueReader::intFrom(dic, "topic_flag")),
      m_topicType(ServerValueReader::intFrom(dic, "topic_type")),
      m_measurementId(ServerValueReader::textFrom(dic, "measurement_id", QString())),
      m_likeList(optionalList(dic, "like_list")),
      m_reviewList(optionalList(dic, "review_list"))
{
    setImageList(optionalList(dic, "img_list"));
    const QVariant author = dic.value(QStringLiteral("user_info"));
    if (author.typeId() == QMetaType::QVariantMap)
        m_user = User(author.toMap());
}

QString Posts::createdAt() const
{
    return RelativeTimeText::text(m_createdAt, RelativeTimeText::Rounding::Truncate);
}

QString Posts::updatedAt() const
{
    return RelativeTimeText::text(m_updatedAt, RelativeTimeText::Rounding::Truncate);
}

void Posts::setImageList(const std::optional<QVariantList>& list)
{
    m_imageList = list;
    if (m_imageList && m_imageList->size() > maximumImages)
        *m_imageList = m_imageList->mid(0, maximumImages);
}
