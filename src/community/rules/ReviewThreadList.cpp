#include "community/rules/ReviewThreadList.h"

#include "community/rules/TopicReview.h"

QVariantList ReviewThreadList::shownThread(int thread, bool expanded) const
{
    QVariantList reviews = m_threads.at(thread).toList();
    if (reviews.size() <= foldedLength)
        return reviews;
    if (!expanded)
        reviews = reviews.mid(0, foldedLength);
    // The stored position leaves out the comments sent since, as readers of the entry expect.
    reviews.append(TopicReview::moreRepliesEntry(thread - m_newCommentCount, expanded));
    return reviews;
}

void ReviewThreadList::setThreads(const QVariantList& threads)
{
    m_threads.clear();
    m_shown.clear();
    appendPage(threads);
}

void ReviewThreadList::appendPage(const QVariantList& threads)
{
    for (const QVariant& thread : threads) {
        m_threads.append(QVariant(thread.toList()));
        m_shown.append(shownThread(int(m_threads.size()) - 1, false));
    }
}

void ReviewThreadList::toggleThread(int thread)
{
    if (thread < 0 || thread >= m_shown.size() || m_shown.at(thread).isEmpty())
        return;
    const QVariantMap last = m_shown.at(thread).last().toMap();
    if (!TopicReview::isMoreRepliesEntry(last))
        return;
    m_shown[thread] = shownThread(thread, !TopicReview::isExpanded(last));
}

void ReviewThreadList::insertSentComment(const QVariantMap& review)
{
    const QVariantList thread{QVariant(review)};
    m_threads.prepend(QVariant(thread));
    m_shown.prepend(thread);
    ++m_newCommentCount;
}

void ReviewThreadList::insertSentReply(int thread, const QVariantMap& review)
{
    if (thread < 0 || thread >= m_threads.size())
        return;
    QVariantList reviews = m_threads.at(thread).toList();
    reviews.append(review);
    m_threads[thread] = reviews;

    QVariantList& shown = m_shown[thread];
    const QVariantMap last = shown.isEmpty() ? QVariantMap() : shown.last().toMap();
    if (!TopicReview::isMoreRepliesEntry(last))
        shown = reviews;
    else if (TopicReview::isExpanded(last))
        shown.insert(shown.size() - 1, review);
}

QList<ReviewThreadList::Row> ReviewThreadList::rows() const
{
    QList<Row> rows;
    for (int thread = 0; thread < m_shown.size(); ++thread) {
        for (const QVariant& item : m_shown.at(thread))
            rows.append(Row{thread, item.toMap()});
    }
    return rows;
}

int ReviewThreadList::rowCount() const
{
    int count = 0;
    for (const QVariantList& shown : m_shown)
        count += int(shown.size());
    return count;
}
