#pragma once

#include "community/rules/CommentDraft.h"

#include <QVariantMap>

#include <optional>

class ScrollView;

// What the comment bar answers: a comment on the post `topicId`, or a reply to `answered`. The
// host names the draft's target (a review, or a thread of a post in a list) and, for a list,
// the thread the answered review sits in.
struct CommentBarTarget
{
    QString topicId;
    std::optional<QVariantMap> answered;
    CommentTarget draft;
    int thread = -1;
    // The row the bar keeps in view, as the host counts them.
    int row = 0;

    bool isReply() const { return answered.has_value(); }
};

// A screen that carries the comment bar: the details screen and every post list. It gives the
// bar the list to keep in view and the bottom of the answered row, shares its one-request lock,
// and puts an accepted review into its post.
class CommentBarHost
{
public:
    virtual ~CommentBarHost() = default;

    virtual ScrollView* commentBarScrollView() = 0;
    // In content coordinates of commentBarScrollView().
    virtual int commentBarKeptRowBottom(const CommentBarTarget& target) = 0;
    // The host's own request is under way: the bar sends nothing meanwhile.
    virtual bool commentBarHostIsBusy() const { return false; }
    // The bar takes the host's one request for its send (false: the host is busy, nothing is
    // sent), and gives it back when the send has ended. While it holds it the host starts no
    // request of its own.
    virtual bool commentBarHold() { return !commentBarHostIsBusy(); }
    virtual void commentBarRelease() {}
    // The server accepted `review` (built here as the server would list it). The bar closes and
    // forgets its draft right after.
    virtual void commentBarDidSend(const CommentBarTarget& target, const QVariantMap& review) = 0;
};
