#include "community/rules/PostList.h"

#include "community/rules/GonePosts.h"
#include "community/rules/PostListSource.h"
#include "community/rules/ServerValueReader.h"
#include "community/rules/TopicChanges.h"

#include <algorithm>

PostList::PostList(PostListKind kind, PostListSource& source) : m_kind(std::move(kind)), m_source(source) {}

PostList::~PostList()
{
    *m_alive = false;
}

int PostList::indexOf(const PostsCellFrame* frame) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).get() == frame)
            return i;
    return -1;
}

int PostList::indexOfPosts(const Posts* posts) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (posts && m_rows.at(i)->posts().get() == posts)
            return i;
    return -1;
}

QVariantMap PostList::parameters(Load load) const
{
    QVariantMap parameters = m_kind.idParameter;
    parameters.insert(QStringLiteral("topic_class"), m_kind.topicClass);
    parameters.insert(QStringLiteral("user_id"), m_kind.userId.isNull() ? m_source.ownerServerId() : m_kind.userId);
    if (load == Load::More) {
        // The raw stamp the server wrote, not the "3分钟前" the row shows.
        if (!m_rows.isEmpty())
            parameters.insert(QStringLiteral("last_update_time"), m_rows.last()->posts()->getNormalUpdateAt());
    } else {
        parameters.insert(QStringLiteral("page"), QStringLiteral("1"));
    }
    return parameters;
}

PostList::Row PostList::makeRow(const QVariantMap& topic) const
{
    return makeRow(std::make_shared<Posts>(topic));
}

PostList::Row PostList::makeRow(std::shared_ptr<Posts> posts) const
{
    if (m_kind.delFlag)
        posts->setDelFlag(*m_kind.delFlag);
    if (m_kind.clubNameFlag)
        posts->setClubNameFlag(*m_kind.clubNameFlag);
    return std::make_shared<PostsCellFrame>(std::move(posts));
}

void PostList::tell(const std::function<void(Observer&)>& what)
{
    if (m_observer)
        what(*m_observer);
}

void PostList::firstPage(bool showKept)
{
    if (m_busy)
        return;
    const QVariantMap cached = showKept ? m_source.cachedPage(m_kind.cacheKey) : QVariantMap();
    if (!cached.isEmpty())
        handleFirstPage(Load::FirstPage, cached, true);
    request(Load::FirstPage);
}

void PostList::refresh()
{
    request(Load::Refresh);
}

void PostList::loadMore()
{
    request(Load::More);
}

void PostList::request(Load load)
{
    if (m_busy) {
        // A pull that is not sent still lets its control go.
        if (load != Load::FirstPage)
            tell([load](Observer& o) { o.requestEnded(load); });
        return;
    }
    if (load == Load::FirstPage)
        tell([](Observer& o) { o.requestStarted(Load::FirstPage); });
    if (!m_source.isReachable()) {
        tell([load](Observer& o) { o.offline(load); });
        tell([load](Observer& o) { o.requestEnded(load); });
        return;
    }
    m_busy = true;
    std::weak_ptr<bool> alive = m_alive;
    m_source.requestTopicList(parameters(load), [this, alive, load](const QVariant& data,
                                                                     const std::optional<QString>& failure) {
        if (alive.expired())
            return;
        handleReply(load, data, failure);
    });
}

void PostList::handleReply(Load load, const QVariant& data, const std::optional<QString>& failure)
{
    std::optional<QString> refusal = failure;
    if (!refusal && data.typeId() != QMetaType::QVariantMap)
        refusal = QString();
    if (refusal) {
        if (m_source.isSessionKicked(*refusal)) {
            tell([](Observer& o) { o.sessionKicked(); });
            return;
        }
        m_busy = false;
        tell([load, refusal](Observer& o) { o.failed(load, *refusal); });
        tell([load](Observer& o) { o.requestEnded(load); });
        return;
    }
    const QVariantMap page = data.toMap();
    m_busy = false;
    if (load == Load::More) {
        m_currentPage = ServerValueReader::intFrom(page, "page");
        appendRows(ServerValueReader::listFrom(page, "topic_list"));
        tell([](Observer& o) { o.rowsChanged(); });
    } else {
        m_source.storePage(page, m_kind.cacheKey);
        handleFirstPage(load, page, false);
    }
    tell([load](Observer& o) { o.requestEnded(load); });
}

void PostList::handleFirstPage(Load load, const QVariantMap& data, bool fromCache)
{
    tell([&data, fromCache](Observer& o) { o.firstPageArrived(data, fromCache); });
    m_rows.clear();
    const QVariantList topics = ServerValueReader::listFrom(data, "topic_list");
    if (!topics.isEmpty()) {
        m_currentPage = ServerValueReader::intFrom(data, "page");
        appendRows(topics);
        // A page read before a review's answer came (the cached one) does not hold it yet.
        for (const Row& row : std::as_const(m_rows))
            if (TopicChanges::takeIn(*row->posts()))
                row->setPosts(row->posts());
    }
    tell([](Observer& o) { o.rowsChanged(); });
    if (topics.isEmpty() && !fromCache)
        tell([load](Observer& o) { o.emptyPage(load); });
}

void PostList::appendRows(const QVariantList& topics)
{
    for (const QVariant& topic : topics) {
        // A page read before the server said the post is gone (the kept one) still lists it.
        if (!GonePosts::isGone(ServerValueReader::textFrom(topic.toMap(), "topic_id", QString())))
            m_rows << makeRow(topic.toMap());
    }
}

void PostList::deleteTopic(const QString& topicId)
{
    if (m_busy)
        return;
    if (!m_source.isReachable()) {
        tell([](Observer& o) { o.offline(Load::Delete); });
        return;
    }
    m_busy = true;
    tell([](Observer& o) { o.requestStarted(Load::Delete); });
    const QVariantMap parameters{{QStringLiteral("user_id"), m_source.ownerServerId()},
                                 {QStringLiteral("topic_id"), topicId},
                                 {QStringLiteral("page"), QStringLiteral("1")}};
    std::weak_ptr<bool> alive = m_alive;
    m_source.requestTopicDelete(parameters, [this, alive, topicId](const QVariant&, const std::optional<QString>& failure) {
        if (alive.expired())
            return;
        if (failure && m_source.isSessionKicked(*failure)) {
            tell([](Observer& o) { o.sessionKicked(); });
            return;
        }
        m_busy = false;
        if (failure) {
            tell([failure](Observer& o) { o.failed(Load::Delete, *failure); });
        } else {
            // The rows may have changed since the question was asked: the topic decides.
            bool wasRow = false;
            for (int i = 0; i < m_rows.size() && !wasRow; ++i) {
                if (m_rows.at(i)->posts()->topicId() == topicId) {
                    m_rows.removeAt(i);
                    wasRow = true;
                }
            }
            forgetCachedTopic(topicId, wasRow);
            tell([](Observer& o) { o.rowsChanged(); });
            // The last one gone: the list says it is empty, as a first page without posts does.
            if (m_rows.isEmpty())
                tell([](Observer& o) { o.emptyPage(Load::Delete); });
        }
        tell([](Observer& o) { o.requestEnded(Load::Delete); });
    });
}

void PostList::forgetCachedTopic(const QString& topicId, bool wasRow)
{
    QVariantMap page = m_source.cachedPage(m_kind.cacheKey);
    if (page.isEmpty())
        return;
    const QVariantList listed = ServerValueReader::listFrom(page, "topic_list");
    QVariantList kept;
    for (const QVariant& topic : listed)
        if (ServerValueReader::textFrom(topic.toMap(), "topic_id", QString()) != topicId)
            kept << topic;
    // A circle's page counts its posts for its head row, the posts of the pages loaded after it
    // too: a post it listed, or a row of this list, leaves the count.
    const bool listedHere = kept.size() < listed.size();
    const bool lowersCount = page.contains(QStringLiteral("topic_count")) && (listedHere || wasRow);
    if (!listedHere && !lowersCount)
        return;
    page.insert(QStringLiteral("topic_list"), kept);
    if (lowersCount)
        page.insert(QStringLiteral("topic_count"), std::max(0, ServerValueReader::intFrom(page, "topic_count") - 1));
    m_source.storePage(page, m_kind.cacheKey);
}

bool PostList::hold()
{
    if (m_busy)
        return false;
    m_busy = true;
    return true;
}

void PostList::release()
{
    m_busy = false;
}

bool PostList::relayout(const PostsCellFrame* frame)
{
    int index = indexOf(frame);
    if (index < 0 && frame)
        index = indexOfPosts(frame->posts().get());
    if (index < 0)
        return false;
    m_rows[index] = std::make_shared<PostsCellFrame>(m_rows.at(index)->posts());
    tell([index](Observer& o) { o.rowChanged(index); });
    return true;
}

void PostList::takeInReviews()
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (TopicChanges::takeIn(*m_rows.at(i)->posts()))
            relayout(m_rows.at(i).get());
    }
}

bool PostList::dropGonePosts()
{
    QStringList dropped;
    for (int i = int(m_rows.size()) - 1; i >= 0; --i) {
        const QString topicId = m_rows.at(i)->posts()->topicId();
        if (!GonePosts::isGone(topicId))
            continue;
        m_rows.removeAt(i);
        dropped << topicId;
    }
    if (dropped.isEmpty())
        return false;
    for (const QString& topicId : std::as_const(dropped))
        forgetCachedTopic(topicId, true);
    tell([](Observer& o) { o.rowsChanged(); });
    return true;
}

bool PostList::removeRow(const PostsCellFrame* frame)
{
    const int index = indexOf(frame);
    if (index < 0)
        return false;
    m_rows.removeAt(index);
    tell([](Observer& o) { o.rowsChanged(); });
    return true;
}

void PostList::insertRow(int index, Row row)
{
    m_rows.insert(qBound(0, index, int(m_rows.size())), std::move(row));
    tell([](Observer& o) { o.rowsChanged(); });
}

bool PostList::replacePosts(const std::shared_ptr<Posts>& posts, int fallbackRow)
{
    if (!posts)
        return false;
    int index = indexOfPosts(posts.get());
    if (index < 0 && fallbackRow >= 0 && fallbackRow < m_rows.size()
        && m_rows.at(fallbackRow)->posts()->topicId() == posts->topicId())
        index = fallbackRow;
    if (index < 0)
        return false;
    // The details screen's copy is the server's post: the row keeps what this list adds to it
    // (its delete control, the circle's name).
    m_rows[index] = makeRow(posts);
    tell([](Observer& o) { o.rowsChanged(); });
    return true;
}
