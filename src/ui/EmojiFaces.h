#pragma once

#include <QStringList>

// The emoji keyboards' 35 faces, in the chat kit's order.
class EmojiFaces
{
public:
    static const QStringList& faces();
};
