#pragma once

#include <QString>

#include <functional>
#include <mutex>

// The dev server's log: one line per request and the codes a development server would have
// texted. Lines go to the standard error stream unless a test installs its own sink. It never
// holds a password, a session key or a token, and what a client sent cannot break a line: line
// breaks, other control characters and backslashes are written as escapes. Lines come from any
// thread, each whole.
class DevServerLog
{
public:
    using Sink = std::function<void(const QString& line)>;

    void line(const QString& text) const;
    void setSink(Sink sink)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_sink = std::move(sink);
    }

    static QString escaped(const QString& text);

private:
    mutable std::mutex m_lock;
    Sink m_sink;  // under m_lock
};
