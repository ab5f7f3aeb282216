#pragma once

#include "ui/PageBackground.h"

#include <QColor>

class ViewController;

// What many pages share: the background and the image back item
// "navigationBar_leftItem.png" that pops the page.
class PageChrome
{
public:
    static void apply(ViewController* page, const QColor& background = PageBackground::grey);
    static void back(ViewController* page);
};
