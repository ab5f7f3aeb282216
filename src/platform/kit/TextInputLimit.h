#pragma once

#include <QString>

class QKeyEvent;

// How much of an input fits a text's length limit, counted as the phone counts a text's length:
// in UTF-16 units, so a character outside the basic plane (most emoji) counts two. A character is
// never split: a surrogate pair that does not fit whole stays out.
class TextInputLimit
{
public:
    static constexpr int unlimited = -1;

    // The longest start of `input` of at most `room` units that ends between two characters.
    static QString fit(const QString& input, int room);
    // The room a text of `length` units leaves for an input that replaces `replaced` of them.
    static int room(int limit, int length, int replaced);
    // The text a key press types, as a text input would take it; empty for keys that edit,
    // move, or are shortcuts.
    static QString typedText(const QKeyEvent& event);
};
