#pragma once

// Scrolling a list from top to bottom in even steps and drawing a frame at each, for the kit's
// scroll views and for Qt's item views alike, so both sides of a comparison do the same work.
#include "platform/kit/ScrollView.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

// Qt's item view as the kit's views work: scrolled by the pixel, without scroll bars, page-sized
// and shown.
inline void showLikeAKitView(QAbstractItemView& view, const QSize& page)
{
    view.resize(page);
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.show();
}

inline void drawFrame(QWidget* view, QImage& frame)
{
    QPainter painter(&frame);
    view->render(&painter);
}

// Returns the frames drawn; the view ends back at the top.
inline qint64 scrollDrawingFrames(ScrollView& view, int step, QImage& frame)
{
    qint64 frames = 0;
    const int end = view.contentSize().height() - view.height();
    for (int y = 0; y <= end; y += step) {
        view.setContentOffset(QPointF(0, y));
        drawFrame(&view, frame);
        ++frames;
    }
    view.setContentOffset(QPointF(0, 0));
    return frames;
}

inline qint64 scrollDrawingFrames(QAbstractScrollArea& view, int step, QImage& frame)
{
    qint64 frames = 0;
    QScrollBar* bar = view.verticalScrollBar();
    for (int y = 0; y <= bar->maximum(); y += step) {
        bar->setValue(y);
        drawFrame(&view, frame);
        ++frames;
    }
    bar->setValue(0);
    return frames;
}
