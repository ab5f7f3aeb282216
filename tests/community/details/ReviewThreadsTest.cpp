#include "community/rules/ReviewThreadList.h"
#include "community/rules/TopicReview.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

QVariantMap review(int id, int reId = 0, const QVariant& topicTo = QVariant())
{
    QVariantMap r{{"id", id}, {"user_id", QString::number(100 + id)}, {"account_name", QString("n%1").arg(id)},
                  {"role_type", 0}, {"content", QString("c%1").arg(id)}};
    if (reId)
        r.insert("re_id", reId);
    if (topicTo.isValid())
        r.insert("topic_to", topicTo);
    return r;
}

// A comment and `replies` replies, ids from `first`.
QVariantList thread(int first, int replies)
{
    QVariantList t{QVariant(review(first))};
    for (int i = 1; i <= replies; ++i)
        t.append(review(first + i, first, QString::number(100 + first)));
    return t;
}

// Each shown row: "id" of a review, "+" a folded switch, "-" an unfolded one.
QStringList shown(const ReviewThreadList& list)
{
    QStringList out;
    for (const ReviewThreadList::Row& row : list.rows()) {
        if (TopicReview::isMoreRepliesEntry(row.item))
            out << (TopicReview::isExpanded(row.item) ? "-" : "+");
        else
            out << row.item.value("id").toString();
    }
    return out;
}

int switchThread(const ReviewThreadList& list, int occurrence)
{
    for (const ReviewThreadList::Row& row : list.rows()) {
        if (TopicReview::isMoreRepliesEntry(row.item) && occurrence-- == 0)
            return row.thread;
    }
    return -1;
}

const TopicReview::Author owner{"900", "2", "我"};
const QDateTime now(QDate(2026, 12, 14), QTime(11, 30, 5), QTimeZone::systemTimeZone());

} // namespace

TEST(ReviewThreadsTest, KindsAreDecidedByTopicToAlone)
{
    EXPECT_TRUE(TopicReview::isComment(review(1)));
    EXPECT_TRUE(TopicReview::isComment(review(2, 7, "0")));  // a "re_id" does not make a reply
    EXPECT_FALSE(TopicReview::isComment(review(3, 1, 55)));
    EXPECT_TRUE(TopicReview::isMoreRepliesEntry(TopicReview::moreRepliesEntry(3, false)));
    EXPECT_FALSE(TopicReview::isMoreRepliesEntry({{"index", "1"}, {"id", "2"}}));
}

TEST(ReviewThreadsTest, FiveShowWholeSixFoldAndUnfoldBothWays)
{
    ReviewThreadList list;
    list.setThreads({QVariant(thread(10, 4)), QVariant(thread(20, 5))});
    EXPECT_EQ(shown(list), QStringList({"10", "11", "12", "13", "14", "20", "21", "22", "23", "24", "+"}));

    list.toggleThread(1);
    EXPECT_EQ(shown(list).mid(5), QStringList({"20", "21", "22", "23", "24", "25", "-"}));
    list.toggleThread(1);
    EXPECT_EQ(shown(list).mid(5), QStringList({"20", "21", "22", "23", "24", "+"}));
    list.toggleThread(0);  // no switch: nothing changes
    EXPECT_EQ(list.rowCount(), 11);
}

TEST(ReviewThreadsTest, SwitchesFoldTheirOwnThreadAfterCommentsAndPages)
{
    ReviewThreadList list;
    list.setThreads({QVariant(thread(10, 6))});
    list.insertSentComment(review(1));
    list.insertSentComment(review(2));
    // The first page's thread now stands third; its switch still unfolds it.
    ASSERT_EQ(switchThread(list, 0), 2);
    list.toggleThread(switchThread(list, 0));
    EXPECT_EQ(shown(list), QStringList({"2", "1", "10", "11", "12", "13", "14", "15", "16", "-"}));

    // A later page after the comments: its entry stores the position less the comments sent.
    list.appendPage({QVariant(thread(30, 5))});
    const ReviewThreadList::Row last = list.rows().last();
    EXPECT_EQ(last.item.value("index").toString(), "1");
    list.toggleThread(last.thread);
    EXPECT_EQ(shown(list).mid(10), QStringList({"30", "31", "32", "33", "34", "35", "-"}));

    // The first page arriving again refolds everything and the count of sent comments stays.
    list.setThreads({QVariant(thread(10, 6))});
    EXPECT_EQ(shown(list), QStringList({"10", "11", "12", "13", "14", "+"}));
    EXPECT_EQ(list.newCommentCount(), 2);
    list.toggleThread(switchThread(list, 0));
    EXPECT_EQ(shown(list).last(), "-");
}

TEST(ReviewThreadsTest, SentRepliesLandByTheThreadsShape)
{
    ReviewThreadList list;
    list.setThreads({QVariant(thread(10, 5)), QVariant(thread(20, 4)), QVariant(thread(30, 6))});
    list.toggleThread(2);

    list.insertSentReply(0, review(90, 10, "110"));  // folded: hidden until unfolded
    EXPECT_EQ(shown(list).mid(0, 6), QStringList({"10", "11", "12", "13", "14", "+"}));
    EXPECT_EQ(list.threads().at(0).toList().size(), 7);
    list.toggleThread(0);
    EXPECT_EQ(shown(list).mid(6, 2), QStringList({"90", "-"}));

    list.insertSentReply(1, review(91, 20, "120"));  // five became six: shown whole, no switch
    const QStringList afterShort = shown(list);
    EXPECT_EQ(afterShort.mid(8, 7), QStringList({"20", "21", "22", "23", "24", "91", "30"}));

    list.insertSentReply(2, review(92, 30, "130"));  // unfolded: just above the switch
    EXPECT_EQ(shown(list).mid(shown(list).size() - 2), QStringList({"92", "-"}));
}

TEST(ReviewThreadsTest, SentReviewsCarryTheOwnerAndTarget)
{
    const QVariantMap comment = TopicReview::sentComment({{"id", 12345678901LL}, {"img_list", QVariantList()}}, owner,
                                                         "好", now);
    EXPECT_EQ(comment.value("id"), "12345678901");
    EXPECT_EQ(comment.value("role_type"), "2");
    EXPECT_EQ(comment.value("created_at"), "2026-12-14 11:30:05");
    EXPECT_FALSE(comment.contains("re_id"));
    EXPECT_TRUE(TopicReview::isComment(comment));

    const QVariantMap replyToReply = review(31, 30, "130");
    const QVariantMap reply = TopicReview::sentReply({{"id", "77"}}, owner, "嗯", now, replyToReply);
    EXPECT_EQ(reply.value("re_id"), 30);
    EXPECT_EQ(reply.value("topic_to"), "131");
    EXPECT_EQ(reply.value("topic_to_name"), "n31");
    EXPECT_FALSE(reply.contains("img_list"));
    EXPECT_FALSE(TopicReview::isComment(reply));
}

TEST(ReviewThreadsTest, ReplyParametersNameTheThreadsComment)
{
    const struct {
        QVariantMap target;
        QVariant reId, reIdSecond, topicTo;
    } cases[] = {
        {review(30), 30, 30, "130"},                       // a comment: its id twice
        {review(31, 30, "130"), 30, 31, "131"},            // a reply: the thread's comment, then itself
        {{{"id", "8"}, {"re_id", "0"}, {"user_id", 5}}, "8", "8", 5},  // "0" as text counts as none
    };
    for (const auto& c : cases) {
        const QVariantMap p = TopicReview::replyTargetParameters(c.target);
        EXPECT_EQ(p.value("re_id"), c.reId);
        EXPECT_EQ(p.value("re_id_second"), c.reIdSecond);
        EXPECT_EQ(p.value("topic_to"), c.topicTo);
    }
}
