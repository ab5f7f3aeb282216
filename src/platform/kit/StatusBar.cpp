#include "platform/kit/StatusBar.h"

namespace {
bool g_hidden = false;
StatusBar::Style g_style = StatusBar::Style::Default;
} // namespace

bool StatusBar::isHidden() { return g_hidden; }
void StatusBar::setHidden(bool hidden, bool) { g_hidden = hidden; }
StatusBar::Style StatusBar::style() { return g_style; }
void StatusBar::setStyle(Style style, bool) { g_style = style; }
