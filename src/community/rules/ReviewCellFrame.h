#pragma once

#include "community/rules/PostsLayoutText.h"

#include <QRectF>
#include <QVariantMap>

// The layout of one review line under a post: the small sign at the left and the text
// "name:content" or "name回复toName:content", with a picture mark at the end when the review
// has pictures. The fold line under a post with more reviews than it shows (moreLine) reads "..."
// alone; a review whose words are "..." is a review like any other.
class ReviewCellFrame
{
public:
    static constexpr qreal lineWidth = 300;

    ReviewCellFrame() = default;
    explicit ReviewCellFrame(const QVariantMap& review) { setOneReview(review); }

    // A review's line (a fold line stays one).
    void setOneReview(const QVariantMap& review);
    const QVariantMap& oneReview() const { return m_review; }

    qreal cellHeight() const { return m_cellHeight; }
    QRectF reviewSignFrame() const { return m_reviewSignFrame; }
    QRectF contentFrame() const { return m_contentFrame; }

    // What the line shows, names as the user knows them.
    const QString& text() const { return m_text; }
    const QString& name() const { return m_name; }
    const QString& toName() const { return m_toName; }
    bool isMoreLine() const { return m_moreLine; }
    bool isReply() const;
    bool hasPicture() const;
    // The review's own words, and where they start in the text (names may hold ":" too).
    QString content() const;
    int contentStart() const;

    static PostsLayoutText::Style textStyle(bool withPicture);
    static ReviewCellFrame moreLine();

private:
    QVariantMap m_review;
    QString m_text;
    QString m_name;
    QString m_toName;
    bool m_moreLine = false;
    qreal m_cellHeight = 0;
    QRectF m_reviewSignFrame;
    QRectF m_contentFrame;
};
