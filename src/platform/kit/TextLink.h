#pragma once

#include <QUrl>
#include <QVariant>

// A range of a text (in UTF-16 units, as the phone counts) that leads somewhere: to an address,
// or to whatever its data value tells the screen.
struct TextLink
{
    int location = 0;
    int length = 0;
    QUrl url;
    QVariant data;

    int end() const { return location + length; }
    bool contains(int index) const { return index >= location && index < end(); }
    bool operator==(const TextLink& other) const
    {
        return location == other.location && length == other.length && url == other.url && data == other.data;
    }
};
