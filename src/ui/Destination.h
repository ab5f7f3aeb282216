#pragma once

#include "ui/DestinationPlaceholder.h"

#include <array>
#include <functional>
#include <utility>

class ViewController;

// One screen that a part of the app opens without building it, with the inputs the screen
// takes. The app installs the maker at start-up; until then, or when the maker makes nothing,
// the entry's stand-in is made (a placeholder named after the screen).
template <typename... Inputs>
class Destination
{
public:
    using Factory = std::function<ViewController*(Inputs...)>;

    explicit Destination(Factory standIn) : m_standIn(std::move(standIn)) {}
    // The placeholder named after the screen stands in, carrying the inputs by these names.
    explicit Destination(const char* screenName, std::array<const char*, sizeof...(Inputs)> inputNames = {})
        : m_standIn(DestinationPlaceholder::carrying<Inputs...>(screenName, inputNames))
    {
    }
    Destination(const Destination&) = delete;
    Destination& operator=(const Destination&) = delete;

    ViewController* make(Inputs... inputs) const
    {
        if (m_factory)
            if (ViewController* screen = m_factory(inputs...))
                return screen;
        return m_standIn ? m_standIn(inputs...) : nullptr;
    }

    // An empty factory brings the stand-in back.
    void install(Factory factory) { m_factory = std::move(factory); }
    bool isInstalled() const { return bool(m_factory); }

private:
    Factory m_factory;
    Factory m_standIn;
};
