#pragma once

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
