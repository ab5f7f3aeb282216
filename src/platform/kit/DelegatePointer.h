#pragma once

#include "platform/kit/KitDelegate.h"

#include <memory>

// A non-owning pointer to a kit delegate that turns null when the delegate is destroyed. It
// reads like the plain pointer it replaces: `if (m_delegate) m_delegate->call(this)`.
template <typename Protocol>
class DelegatePointer
{
public:
    DelegatePointer() = default;
    DelegatePointer(Protocol* delegate)  // NOLINT: stands in for a plain pointer
        : m_delegate(delegate)
    {
        if (delegate)
            m_lifetime = static_cast<const KitDelegate*>(delegate)->delegateLifetime();
    }

    Protocol* get() const { return m_lifetime.expired() ? nullptr : m_delegate; }
    operator Protocol*() const { return get(); }  // NOLINT: stands in for a plain pointer
    Protocol* operator->() const { return get(); }

private:
    Protocol* m_delegate = nullptr;
    std::weak_ptr<const int> m_lifetime;
};
