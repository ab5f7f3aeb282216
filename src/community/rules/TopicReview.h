#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// One review of a post, kept as the server's dictionary: a comment on the post, or a reply inside
// a comment's thread. Numbers may come as numbers or as decimal texts and are read through their
// integer value.
namespace TopicReview {

// "topic_to" alone decides: 0 or missing is a comment, anything else a reply.
bool isComment(const QVariantMap& review);
// The fold switch under a long thread has exactly the two keys "index" and "expand_flag".
bool isMoreRepliesEntry(const QVariantMap& item);
QVariantMap moreRepliesEntry(int index, bool expanded);
bool isExpanded(const QVariantMap& moreRepliesEntry);

// The keys a reply request names its target by: "re_id" the comment heading the thread (the
// target's own "re_id" when not 0, else its "id"), "re_id_second" the target's "id", "topic_to"
// the target's author. Values pass as stored.
QVariantMap replyTargetParameters(const QVariantMap& target);

// The account owner as a review's author.
struct Author
{
    QString serverId;
    QVariant roleType;
    QString accountName;
};

// The review the server accepted, built here so it shows without a reload. `reply` is the
// "re_topic_save" answer ("id", "img_list"); a comment has no "re_id" and no "topic_to".
QVariantMap sentComment(const QVariantMap& reply, const Author& owner, const QString& content, const QDateTime& now);
QVariantMap sentReply(const QVariantMap& reply, const Author& owner, const QString& content, const QDateTime& now,
                      const QVariantMap& target);

// The first picture's addresses, empty when the review has none.
QVariantMap firstPicture(const QVariantMap& review);

} // namespace TopicReview
