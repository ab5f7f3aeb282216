#pragma once

#include <QColor>

class ViewController;

// What many pages share: the background and the image back item
// "navigationBar_leftItem.png" that pops the page.
class PageChrome
{
public:
    static void apply(ViewController* page, const QColor& background = QColor(250, 250, 250));
    static void setBackground(ViewController* page, const QColor& background);
    static void back(ViewController* page);
};
