#pragma once

#include <QRectF>

class Button;
class Circle;
class ViewController;

// A circle's contact button "发消息": the chat with whoever answers for the circle (its maker's
// chat account), offered to everyone but him.
class CircleContact
{
public:
    // Adds the button to the page at `frame`; null, and nothing added, when the circle names no
    // chat account or the one looking answers for it.
    static Button* addButton(const QRectF& frame, const Circle& circle, ViewController* page);
};
