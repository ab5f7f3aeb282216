#include "platform/kit/TextInputLimit.h"

#include <QKeyEvent>

#include <algorithm>
#include <limits>

QString TextInputLimit::fit(const QString& input, int room)
{
    if (room >= input.size())
        return input;
    if (room <= 0)
        return QString();
    int end = room;
    if (input.at(end - 1).isHighSurrogate() && input.at(end).isLowSurrogate())
        --end;
    return input.left(end);
}

int TextInputLimit::room(int limit, int length, int replaced)
{
    if (limit == unlimited)
        return std::numeric_limits<int>::max();
    return std::max(0, limit - (length - replaced));
}

QString TextInputLimit::typedText(const QKeyEvent& event)
{
    const QString text = event.text();
    if (text.isEmpty())
        return QString();
    // Control with or without Shift makes a shortcut; AltGr (Control and Alt) still types.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        return QString();
    const QChar first = text.at(0);
    const bool pair = first.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate();
    if (first.isPrint() || pair || first.category() == QChar::Other_Format || first.category() == QChar::Other_PrivateUse)
        return text;
    return QString();
}
