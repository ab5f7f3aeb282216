#pragma once

#include <QBrush>
#include <QPalette>
#include <QSize>
#include <QWidget>

// A bare page that fills itself with one ground, for checking what views draw over it. Show it
// before grabbing: only a shown page leaves out what its opaque children cover.
class GroundPage : public QWidget
{
public:
    GroundPage(const QBrush& ground, const QSize& size)
    {
        resize(size);
        QPalette own = palette();
        own.setBrush(QPalette::Window, ground);
        setPalette(own);
        setAutoFillBackground(true);
    }
};
