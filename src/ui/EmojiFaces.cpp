#include "ui/EmojiFaces.h"

#include "ui/ConvertToCommonEmoticonsHelper.h"

const QStringList& EmojiFaces::faces()
{
    // The conversion list's emoji, except that the heart-eyes face comes before the kissing one.
    static const QStringList list = [] {
        QStringList faces;
        for (const auto& pair : ConvertToCommonEmoticonsHelper::emoticonCodes())
            faces.append(pair.first);
        faces.swapItemsAt(29, 30);
        return faces;
    }();
    return list;
}
