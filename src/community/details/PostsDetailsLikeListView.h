#pragma once

#include "community/rules/LikeNamesText.h"

#include <QWidget>

#include <functional>

class QTextLayout;

// The likers' names and the count text, drawn as one text in lines of 17 points. A tap finds
// the name under the finger by the names' own ranges; a tap on the count text or below the
// last line asks to fold or unfold the list.
class PostsDetailsLikeListView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int linePitch = 17;

    explicit PostsDetailsLikeListView(QWidget* parent = nullptr);
    ~PostsDetailsLikeListView() override;

    void setNames(const LikeNamesText& names);
    const LikeNamesText& names() const { return m_names; }

    // The height the text takes at a width.
    static int heightForText(const LikeNamesText& names, int width);
    // The shown name at a point of the view, or -1 for the count text and below.
    int nameAt(const QPointF& point) const;

    std::function<void(int index)> nameTapped;
    std::function<void()> expandTapped;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();

    LikeNamesText m_names;
    std::unique_ptr<QTextLayout> m_layout;
};
