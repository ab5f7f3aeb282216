#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// The topics of a health expert's tab ("话题" or "精华"): the first page and a refresh by page
// number, each further page by the update stamp of the last topic. Rows keep the order of the
// replies.
class ExpertTopicPaging
{
public:
    enum class Load { First, Refresh, More };

    // The request's parameters over the tab's own (`view_id` or `topic_class`, and `user_id`).
    // A load more without a topic has no stamp to send: the stamp is left out.
    QVariantMap parameters(Load load, const QVariantMap& base) const;
    // What a reply did: whether it held topics (a refresh without topics keeps the rows).
    bool take(Load load, const QVariantMap& reply);

    const QVariantList& topics() const { return m_topics; }
    // The "page" of the last reply that held topics; 0 until one came.
    int currentPage() const { return m_currentPage; }
    // A topic replaced by the details page's copy of it, by its "topic_id".
    bool replaceTopic(int index, const QVariantMap& topic);

private:
    QVariantList m_topics;
    int m_currentPage = 0;
};

// The header row of an expert's topic tab: the card's picture, head, name and counts from the
// first page, and what it shows before one came ("118" topics, "156" fans).
struct ExpertTopicHeader
{
    QString backImage;
    QString avatar;
    QString accountName;
    // The expert's chat account ("username_im"), which the contact button writes to.
    QString usernameIm;
    QString topicCount;
    QString fansCount;
    bool filled = false;

    static ExpertTopicHeader fromReply(const QVariantMap& reply);
    QString shownName() const;
    QString shownTopicCount() const { return filled ? topicCount : QStringLiteral("118"); }
    QString shownFansCount() const { return filled ? fansCount : QStringLiteral("156"); }
    static QString placeholderTitle();
};
