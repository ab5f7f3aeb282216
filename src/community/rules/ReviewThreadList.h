#pragma once

#include <QList>
#include <QVariantList>
#include <QVariantMap>

// A post's reviews as threads (a comment, then its replies) and the list a screen shows of them:
// threads of more than five reviews are folded behind a more-replies entry. The shown list runs
// parallel to the threads, so a more-replies row always folds or unfolds the thread it sits in,
// however many comments were put in front since.
class ReviewThreadList
{
public:
    static constexpr int foldedLength = 5;

    struct Row
    {
        int thread = -1;
        QVariantMap item;  // a review, or a more-replies entry
    };

    // Replaces everything and folds every long thread again.
    void setThreads(const QVariantList& threads);
    // A later page: its threads go at the end, long ones folded.
    void appendPage(const QVariantList& threads);
    // Folds an unfolded thread, unfolds a folded one; a thread without a switch stays as it is.
    void toggleThread(int thread);
    // A comment sent from here heads a new first thread.
    void insertSentComment(const QVariantMap& review);
    // A reply sent from here goes at the end of its thread. A folded thread keeps it hidden, an
    // unfolded one shows it above the switch, a short one shows the whole thread.
    void insertSentReply(int thread, const QVariantMap& review);

    const QVariantList& threads() const { return m_threads; }
    int threadCount() const { return int(m_threads.size()); }
    int newCommentCount() const { return m_newCommentCount; }
    // Every shown item in order, each with its thread.
    QList<Row> rows() const;
    int rowCount() const;

private:
    QVariantList shownThread(int thread, bool expanded) const;

    QVariantList m_threads;
    QList<QVariantList> m_shown;
    int m_newCommentCount = 0;
};
