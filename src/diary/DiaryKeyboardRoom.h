#pragma once

#include <functional>

class QWidget;

// How a diary entry page makes room for the keyboard: while the entry is written, the choice bar
// and the text block rise, the text view shrinks, and a white bar with the button that closes the
// keyboard rides right below the text.
namespace DiaryKeyboardRoom {
// The keyboard bar, added to the page hidden.
QWidget* addBar(QWidget* page, std::function<void()> dismiss);
// Moves the page's parts up for writing (raised) or back down, in a quarter of a second: the
// text block is `blockHeight` high and the text view inside it `textHeight`.
void arrange(bool raised, QWidget* choiceBar, QWidget* textBlock, int blockHeight, QWidget* textView, int textHeight,
             QWidget* keyboardBar);
}
