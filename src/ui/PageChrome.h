#pragma once

#include <QColor>

class QWidget;
class ViewController;

// What many pages share: the background and the image back item
// "navigationBar_leftItem.png" that pops the page.
class PageChrome
{
public:
    static void apply(ViewController* page, const QColor& background = QColor(250, 250, 250));
    // Any view's ground: a page, a row, a label.
    static void setBackground(QWidget* view, const QColor& background);
    static void back(ViewController* page);
};
