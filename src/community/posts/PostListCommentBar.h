#pragma once

#include "community/details/CommentBarHost.h"
#include "community/rules/PostList.h"

#include <QObject>

class CommentBar;
class PostListScreen;

// The comment bar on a list of posts: a comment on a row's post or a reply inside one of its
// threads, without opening the post. The draft belongs to the post and the thread it was
// written for; an accepted review goes straight into the row's post.
class PostListCommentBar : public QObject, public CommentBarHost
{
    Q_OBJECT
public:
    explicit PostListCommentBar(PostListScreen* screen);

    // threadIndex -1 and no review: a comment on the post.
    void open(const PostList::Row& frame, int threadIndex, const QVariantMap& review);
    // True when an open bar was closed (its draft kept).
    bool closeKeepingDraft();
    void refocus();
    CommentBar* bar() const { return m_bar; }

    // The draft target of a reply: the post and the comment heading the thread.
    static CommentTarget draftTarget(const Posts& posts, int threadIndex);

    ScrollView* commentBarScrollView() override;
    int commentBarKeptRowBottom(const CommentBarTarget& target) override;
    bool commentBarHostIsBusy() const override;
    bool commentBarHold() override;
    void commentBarRelease() override;
    void commentBarDidSend(const CommentBarTarget& target, const QVariantMap& review) override;

private:
    PostListScreen* m_screen;
    CommentBar* m_bar;
    PostList::Row m_frame;
};
