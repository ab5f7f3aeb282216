#pragma once

#include <QObject>
#include <QPointer>

// A non-owning pointer to a listener. A listener that is also a QObject (a screen) is forgotten
// when it is destroyed, so a screen released without unregistering is never called.
template <typename Listener>
class ScaleListenerPointer
{
public:
    void set(Listener* listener)
    {
        m_listener = listener;
        m_guard = dynamic_cast<QObject*>(listener);
        m_guarded = !m_guard.isNull();
    }

    Listener* get() const
    {
        if (m_guarded && m_guard.isNull())
            return nullptr;
        return m_listener;
    }

private:
    Listener* m_listener = nullptr;
    QPointer<QObject> m_guard;
    bool m_guarded = false;
};
