#include "system/FeedbackText.h"

QString FeedbackText::cut(const QString& text)
{
    if (text.size() <= maximumLength)
        return text;
    int end = maximumLength;
    if (text.at(end - 1).isHighSurrogate() && text.at(end).isLowSurrogate())
        --end;
    return text.left(end);
}

QString FeedbackText::counterText(int length)
{
    return QStringLiteral("%1/%2").arg(length).arg(maximumLength);
}
