#include "ui/ThemeColor.h"

#include "platform/kit/StyleTokens.h"

// The kit keeps the tint so that its own widgets follow a theme change too.
QColor ThemeColor::gloablTextColor() { return StyleTokens::tintColor(); }

void ThemeColor::setGloablTextColor(const QColor& color) { StyleTokens::setTintColor(color); }
