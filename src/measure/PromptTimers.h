#pragma once

#include <functional>

// The timers of the measuring screen's prompt bar: the bar's one pending timer, and the
// one-shot calls that nothing cancels. Tests drive a stepped clock instead of the run loop.
class PromptTimers
{
public:
    virtual ~PromptTimers() = default;
    // Replaces the pending timer.
    virtual void startPending(double seconds, std::function<void()> fire) = 0;
    virtual void stopPending() = 0;
    virtual bool hasPending() const = 0;
    virtual void later(double seconds, std::function<void()> fire) = 0;
};

// On the main run loop.
class QtPromptTimers : public PromptTimers
{
public:
    QtPromptTimers();
    ~QtPromptTimers() override;
    void startPending(double seconds, std::function<void()> fire) override;
    void stopPending() override;
    bool hasPending() const override;
    void later(double seconds, std::function<void()> fire) override;

private:
    struct Timers;
    Timers* m;
};
