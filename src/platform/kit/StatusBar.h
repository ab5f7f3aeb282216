#pragma once

// The phone's status bar: whether it shows and whether its texts are dark or light. The window
// has no status bar of its own; screens and the theme set this state and tests read it.
class StatusBar
{
public:
    enum class Style { Default, LightContent };

    static bool isHidden();
    static void setHidden(bool hidden, bool animated = false);
    static Style style();
    static void setStyle(Style style, bool animated = false);
};
