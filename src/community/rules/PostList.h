#pragma once

#include "community/rules/PostListKind.h"
#include "community/rules/PostsCellFrame.h"

#include <QList>

#include <functional>
#include <memory>
#include <optional>

class PostListSource;

// The rows of one list of posts and their loading: the cached first page at once, then the
// server's; a pull down loads the first page again, a pull up the posts after the last row's
// raw update time. One request at a time; what happened is told to the screen, which shows it.
class PostList
{
public:
    using Row = std::shared_ptr<PostsCellFrame>;
    enum class Load { FirstPage, Refresh, More, Delete };

    // What the screen shows for each outcome.
    class Observer
    {
    public:
        virtual ~Observer() = default;
        // A first page, the kept one (`kept`) or the server's, is about to replace the rows.
        virtual void firstPageArrived(const QVariantMap& /*page*/, bool /*kept*/) {}
        // The rows were replaced, appended to or one was changed.
        virtual void rowsChanged() {}
        // Only the row at `index` was laid out anew; the others are as they were.
        virtual void rowChanged(int /*index*/) { rowsChanged(); }
        // A request is about to go out (the first page's overlay, a deletion's spinner).
        virtual void requestStarted(Load) {}
        // The request is over, or a pull was refused: stop what was started for it.
        virtual void requestEnded(Load) {}
        virtual void offline(Load) {}
        // A first page or refresh from the server held no post; the rows are now empty.
        virtual void emptyPage(Load) {}
        virtual void failed(Load, const QString& failure) {}
        // The session was taken over on another device; nothing else follows.
        virtual void sessionKicked() {}
    };

    PostList(PostListKind kind, PostListSource& source);
    ~PostList();

    void setObserver(Observer* observer) { m_observer = observer; }
    const PostListKind& kind() const { return m_kind; }

    const QList<Row>& rows() const { return m_rows; }
    int count() const { return int(m_rows.size()); }
    Row rowAt(int index) const { return m_rows.value(index); }
    int indexOf(const PostsCellFrame* frame) const;
    // The row showing this very post object; -1 when none.
    int indexOfPosts(const Posts* posts) const;
    // 0 until a page with posts was shown; then the "page" of the last such reply.
    int currentPage() const { return m_currentPage; }
    bool isBusy() const { return m_busy; }

    // The kept page shows first unless `showKept` is false (a list that reads again what it
    // showed a moment ago).
    void firstPage(bool showKept = true);
    void refresh();
    void loadMore();
    // Deletes a post on the server; its row, found by the topic when the server agrees (rows may
    // have changed meanwhile), goes from the list and from the cached first page.
    void deleteTopic(const QString& topicId);

    // Another request of the screen (a comment being sent) holds the list's one request.
    bool hold();
    void release();

    // The row's post changed its likes or reviews: it is laid out anew. The row is found by its
    // frame, else by its post object; false when neither is in the list any more.
    bool relayout(const PostsCellFrame* frame);
    // Reviews the server accepted elsewhere (TopicChanges) go into the rows of their posts.
    void takeInReviews();
    // Takes out the rows of posts the server said are gone (GonePosts), from the cached first page
    // too; true when a row went.
    bool dropGonePosts();
    // Takes out the row of the frame; false when it is no longer a row.
    bool removeRow(const PostsCellFrame* frame);
    // Puts a row back (at the end when the index is past it).
    void insertRow(int index, Row row);
    // A post that changed elsewhere takes the place of the row showing it (by object), else of
    // the row `fallbackRow` when that row shows the same topic. False when none does.
    bool replacePosts(const std::shared_ptr<Posts>& posts, int fallbackRow);

    // The parameters of a request; public so that the lists' tests and the screens read one rule.
    QVariantMap parameters(Load load) const;
    Row makeRow(const QVariantMap& topic) const;
    // The row of a post, with what this kind of list adds to every post it shows.
    Row makeRow(std::shared_ptr<Posts> posts) const;

private:
    void request(Load load);
    void handleFirstPage(Load load, const QVariantMap& data, bool fromCache);
    void handleReply(Load load, const QVariant& data, const std::optional<QString>& failure);
    // The post leaves the kept first page, and its count when the page has one and listed the
    // post or `wasRow`.
    void forgetCachedTopic(const QString& topicId, bool wasRow);
    // The rows of a page, without the posts known to be gone.
    void appendRows(const QVariantList& topics);
    void finish(Load load);
    void tell(const std::function<void(Observer&)>& what);

    PostListKind m_kind;
    PostListSource& m_source;
    Observer* m_observer = nullptr;
    QList<Row> m_rows;
    int m_currentPage = 0;
    bool m_busy = false;
    // Replies to a list that is gone are dropped.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
