#pragma once

// The floor a scrolling list or grid can reach: one plain widget, no child widgets, that paints
// only the items in view, each caption laid out once and kept for the next frame.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QStaticText>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <functional>
#include <optional>
#include <vector>

class FloorItemsView : public QWidget
{
public:
    struct Layout {
        QSize cell;
        int columns = 1;
        int spacing = 0;  // between items, across and down
        int inset = 0;    // around all of them
        Qt::Alignment captionAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        bool separators = false;  // a hairline under each item, from the caption's left edge
    };

    FloorItemsView(int count, const Layout& layout, std::function<QString(int)> caption,
                   std::function<QColor(int)> fill = {})
        : m_layout(layout), m_caption(std::move(caption)), m_fill(std::move(fill)), m_texts(size_t(count))
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    int contentHeight() const
    {
        const int rows = (int(m_texts.size()) + m_layout.columns - 1) / m_layout.columns;
        return 2 * m_layout.inset + rows * rowPitch() - m_layout.spacing;
    }
    void setOffset(int y)
    {
        m_offset = y;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setPen(Qt::black);
        const int pitch = rowPitch();
        const int firstRow = std::max(0, (m_offset - m_layout.inset) / pitch);
        const int lastRow = (m_offset + height() - m_layout.inset) / pitch;
        for (int row = firstRow; row <= lastRow; ++row) {
            for (int column = 0; column < m_layout.columns; ++column) {
                const int item = row * m_layout.columns + column;
                if (item >= int(m_texts.size()))
                    return;
                const QRect cell(QPoint(m_layout.inset + column * (m_layout.cell.width() + m_layout.spacing),
                                        m_layout.inset + row * pitch - m_offset),
                                 m_layout.cell);
                if (m_fill)
                    painter.fillRect(cell, m_fill(item));
                paintCaption(painter, item, cell);
                if (m_layout.separators)
                    painter.fillRect(QRect(cell.x() + 15, cell.bottom(), cell.width() - 15, 1), QColor(200, 199, 204));
            }
        }
    }

private:
    int rowPitch() const { return m_layout.cell.height() + m_layout.spacing; }

    void paintCaption(QPainter& painter, int item, const QRect& cell)
    {
        std::optional<QStaticText>& text = m_texts[size_t(item)];
        if (!text) {
            text.emplace(m_caption(item));
            text->setTextFormat(Qt::PlainText);
            text->prepare(QTransform(), font());
        }
        const QSizeF size = text->size();
        const qreal x = m_layout.captionAlignment & Qt::AlignHCenter ? cell.x() + (cell.width() - size.width()) / 2
                                                                     : cell.x() + 15;
        painter.drawStaticText(QPointF(x, cell.y() + (cell.height() - size.height()) / 2), *text);
    }

    Layout m_layout;
    std::function<QString(int)> m_caption;
    std::function<QColor(int)> m_fill;
    std::vector<std::optional<QStaticText>> m_texts;
    int m_offset = 0;
};

// Returns the frames drawn; the view ends back at the top.
inline qint64 scrollDrawingFrames(FloorItemsView& view, int step, QImage& frame)
{
    qint64 frames = 0;
    const int end = view.contentHeight() - view.height();
    for (int y = 0; y <= end; y += step) {
        view.setOffset(y);
        QPainter painter(&frame);
        view.render(&painter);
        ++frames;
    }
    view.setOffset(0);
    return frames;
}

// Each round of the benchmark scrolls the page-sized view from top to bottom; the frames drawn are
// its items.
inline void scrollFloorEachRound(benchmark::State& state, FloorItemsView& view, const QSize& page, int step)
{
    view.resize(page);
    view.show();
    QImage frame(page, QImage::Format_ARGB32_Premultiplied);
    qint64 frames = 0;
    for (auto _ : state)
        frames += scrollDrawingFrames(view, step, frame);
    state.SetItemsProcessed(frames);
}
