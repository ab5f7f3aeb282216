#pragma once

#include <memory>

// The base of the kit's delegate and data-source protocols. A widget holds its delegate through a
// DelegatePointer, which reads as null once the delegate is destroyed, so a screen closed from
// inside a callback (or deleted while a queued callback was on its way) is never called again.
// The token goes with this base, which is destroyed before the widgets a screen owns: a table
// torn down with its screen no longer calls the screen.
class KitDelegate
{
public:
    KitDelegate() = default;
    // A copy is another object with a lifetime of its own.
    KitDelegate(const KitDelegate&) {}
    KitDelegate& operator=(const KitDelegate&) { return *this; }
    virtual ~KitDelegate() = default;

    std::weak_ptr<const int> delegateLifetime() const { return m_lifetime; }

private:
    std::shared_ptr<const int> m_lifetime = std::make_shared<const int>(0);
};
