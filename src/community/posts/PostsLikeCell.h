#pragma once

#include <QWidget>

#include <QVariantList>

class ImageView;
class QLabel;

// The line above a post's review lines that names who liked it: "甲，乙等12人觉得很赞", one line
// cut in the middle. Hidden when nobody liked the post.
class PostsLikeCell : public QWidget
{
    Q_OBJECT
public:
    explicit PostsLikeCell(QWidget* parent = nullptr);

    // The count first: the text reads it.
    void setLikeCount(int likeCount) { m_likeCount = likeCount; }
    int likeCount() const { return m_likeCount; }
    void setLikeList(const QVariantList& likeList);
    const QVariantList& likeList() const { return m_likeList; }

    QLabel* likeLabel() const { return m_label; }
    // The names and the count as one text.
    static QString likersText(const QVariantList& likeList, int likeCount);

private:
    QVariantList m_likeList;
    int m_likeCount = 0;
    ImageView* m_sign;
    QLabel* m_label;
};
