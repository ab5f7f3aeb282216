#include "community/rules/TopicChanges.h"

#include "community/rules/Posts.h"
#include "community/rules/TopicReview.h"
#include "platform/foundation/ChangeNotice.h"
#include "platform/foundation/NumberText.h"

#include <algorithm>

namespace {

const int kKeptReviews = 64;

QString idOf(const QVariant& review)
{
    return NumberText::integer(NumberText::intValue(review.toMap().value(QStringLiteral("id"))));
}

bool holds(const QVariantList& threads, const QString& id)
{
    for (const QVariant& thread : threads)
        for (const QVariant& review : thread.toList())
            if (idOf(review) == id)
                return true;
    return false;
}

} // namespace

ChangeNotice& TopicChanges::notice()
{
    static ChangeNotice* const notice = new ChangeNotice;
    return *notice;
}

QList<TopicChanges::Review>& TopicChanges::kept()
{
    static QList<Review> reviews;
    return reviews;
}

void TopicChanges::reviewed(const QString& topicId, const QVariantMap& review)
{
    if (topicId.isEmpty() || NumberText::intValue(review.value(QStringLiteral("id"))) == 0)
        return;
    kept().append(Review{topicId, review});
    if (kept().size() > kKeptReviews)
        kept().removeFirst();
    notice().post();
}

bool TopicChanges::takeIn(Posts& posts)
{
    bool changed = false;
    QVariantList threads = posts.reviewList().value_or(QVariantList());
    for (const Review& sent : kept()) {
        if (sent.topicId != posts.topicId() || holds(threads, idOf(sent.review)))
            continue;
        if (TopicReview::isComment(sent.review)) {
            threads.prepend(QVariant(QVariantList{QVariant(sent.review)}));
        } else {
            // A reply into a thread the row does not show is not taken in: without it there the
            // row could not tell that it was counted.
            const QString head = NumberText::integer(NumberText::intValue(sent.review.value(QStringLiteral("re_id"))));
            auto thread = std::find_if(threads.begin(), threads.end(), [&head](const QVariant& each) {
                const QVariantList replies = each.toList();
                return !replies.isEmpty() && idOf(replies.first()) == head;
            });
            if (thread == threads.end())
                continue;
            *thread = thread->toList() << QVariant(sent.review);
        }
        posts.setReviewCount(posts.reviewCount() + 1);
        changed = true;
    }
    if (changed)
        posts.setReviewList(threads);
    return changed;
}

void TopicChanges::forget()
{
    kept().clear();
}
