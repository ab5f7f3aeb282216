#pragma once

#include <QRectF>
#include <QSizeF>
#include <QStringList>

#include <functional>

class Button;
class QWidget;

// The emoji keyboards' grid: 8 columns and 5 rows over the view; the last row's two last cells
// hold the send and delete keys.
class FacialKeyLayout
{
public:
    static constexpr int columns = 8;
    static constexpr int rows = 5;

    explicit FacialKeyLayout(const QSizeF& viewSize);

    QRectF emojiKeyRect(int index) const;
    QRectF deleteKeyRect() const;
    QRectF sendKeyRect() const;

    // Adds one key per face, row by row, tagged with the face's index.
    static void addEmojiKeys(QWidget* view, const FacialKeyLayout& layout, const QStringList& faces,
                             const std::function<void(Button*)>& tapped);

private:
    qreal m_w;
    qreal m_h;
};
