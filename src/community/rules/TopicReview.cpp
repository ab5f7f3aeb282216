#include "community/rules/TopicReview.h"

#include "platform/foundation/NumberText.h"

namespace TopicReview {

namespace {

const QString idKey = QStringLiteral("id");
const QString reIdKey = QStringLiteral("re_id");
const QString topicToKey = QStringLiteral("topic_to");
const QString indexKey = QStringLiteral("index");
const QString expandKey = QStringLiteral("expand_flag");

QVariantMap sentReview(const QVariantMap& reply, const Author& owner, const QString& content, const QDateTime& now)
{
    QVariantMap review;
    review.insert(idKey, QString::number(NumberText::integerValue(reply.value(idKey))));
    review.insert(QStringLiteral("user_id"), owner.serverId);
    review.insert(QStringLiteral("role_type"), QString::number(NumberText::intValue(owner.roleType)));
    review.insert(QStringLiteral("account_name"), owner.accountName);
    review.insert(QStringLiteral("content"), content);
    if (reply.contains(QStringLiteral("img_list")))
        review.insert(QStringLiteral("img_list"), reply.value(QStringLiteral("img_list")));
    review.insert(QStringLiteral("created_at"), now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    return review;
}

} // namespace

bool isComment(const QVariantMap& review)
{
    return NumberText::intValue(review.value(topicToKey)) == 0;
}

bool isMoreRepliesEntry(const QVariantMap& item)
{
    return item.size() == 2 && item.contains(indexKey) && item.contains(expandKey);
}

QVariantMap moreRepliesEntry(int index, bool expanded)
{
    return {{indexKey, QString::number(index)}, {expandKey, expanded ? QStringLiteral("1") : QStringLiteral("0")}};
}

bool isExpanded(const QVariantMap& moreRepliesEntry)
{
    return NumberText::intValue(moreRepliesEntry.value(expandKey)) != 0;
}

QVariantMap replyTargetParameters(const QVariantMap& target)
{
    const QVariant reId = target.value(reIdKey);
    return {{reIdKey, NumberText::intValue(reId) != 0 ? reId : target.value(idKey)},
            {QStringLiteral("re_id_second"), target.value(idKey)},
            {topicToKey, target.value(QStringLiteral("user_id"))}};
}

QVariantMap sentComment(const QVariantMap& reply, const Author& owner, const QString& content, const QDateTime& now)
{
    return sentReview(reply, owner, content, now);
}

QVariantMap sentReply(const QVariantMap& reply, const Author& owner, const QString& content, const QDateTime& now,
                      const QVariantMap& target)
{
    QVariantMap review = sentReview(reply, owner, content, now);
    review.insert(reIdKey, replyTargetParameters(target).value(reIdKey));
    review.insert(topicToKey, target.value(QStringLiteral("user_id")));
    review.insert(QStringLiteral("topic_to_name"), target.value(QStringLiteral("account_name")));
    review.insert(QStringLiteral("topic_to_role_type"), target.value(QStringLiteral("role_type")));
    return review;
}

QVariantMap firstPicture(const QVariantMap& review)
{
    const QVariantList pictures = review.value(QStringLiteral("img_list")).toList();
    return pictures.isEmpty() ? QVariantMap() : pictures.first().toMap();
}

} // namespace TopicReview
