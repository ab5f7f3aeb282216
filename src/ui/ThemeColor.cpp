#include "ui/ThemeColor.h"

namespace {

QColor& current()
{
    static QColor color;
    return color;
}

} // namespace

QColor ThemeColor::gloablTextColor() { return current(); }

void ThemeColor::setGloablTextColor(const QColor& color) { current() = color; }
