#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// What a comment bar answers: the post, and within it the review or thread the host names (empty
// for a comment on the post itself). A draft belongs to its target, never to a row number, so
// rows that shift under it never receive it.
struct CommentTarget
{
    QString topicId;
    QString reviewKey;

    bool operator==(const CommentTarget& other) const
    {
        return topicId == other.topicId && reviewKey == other.reviewKey;
    }
    bool operator!=(const CommentTarget& other) const { return !(*this == other); }
};

// The unsent comment of one screen, in memory only: its text and picture and the target they
// were written for.
class CommentDraft
{
public:
    struct Offer
    {
        QString content;
        QVariant picture;  // invalid when none
    };

    // Closing the bar without sending. An empty text without a picture leaves the draft as it
    // was; a picture with an empty text keeps the text written earlier for the same target.
    void keep(const CommentTarget& target, const QString& content, const QVariant& picture);
    void clear();
    // After a successful send to `target`: a draft written for another target stays.
    void clearFor(const CommentTarget& target);
    // What to put back into a bar opened for `target`.
    std::optional<Offer> offerFor(const CommentTarget& target) const;
    bool isEmpty() const { return !m_target.has_value(); }

private:
    std::optional<CommentTarget> m_target;
    QString m_content;
    QVariant m_picture;
};
