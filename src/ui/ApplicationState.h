#pragma once

#include <functional>

// Whether the app is in front and active. Qt's application state by default; tests and the
// app delegate may give another source.
class ApplicationState
{
public:
    static bool isActive();
    static void setSource(std::function<bool()> source);
};
