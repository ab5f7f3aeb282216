#include "system/FeedbackText.h"

QString FeedbackText::counterText(int length)
{
    return QStringLiteral("%1/%2").arg(length).arg(maximumLength);
}
