#pragma once

#include <QString>

#include <functional>
#include <memory>

class PromptTimers;

// The selected-scale prompt bar of the measuring screen as a state machine: its text, whether
// it is slid in, its close button, what a tap on it means and its one pending timer. The screen
// draws it and slides it; the machine decides.
class DevicePrompt
{
public:
    enum class TapMeaning { Nothing = 0, OpenStrip = 1, OpenBindPage = 2 };
    enum class TapAction { None, OpenStrip, OpenBindPage };

    static constexpr double connectingDelay = 1.0;
    static constexpr double notFoundDelay = 6.0;
    static constexpr double notFoundShown = 3.0;
    static constexpr double messageShown = 4.0;

    explicit DevicePrompt(std::unique_ptr<PromptTimers> timers);
    ~DevicePrompt();

    QString text() const { return m_text; }
    bool shown() const { return m_shown; }
    bool closeButtonShown() const { return m_closeShown; }
    TapMeaning tapMeaning() const { return m_meaning; }
    bool hasPendingTimer() const;

    // Every appearance: with bound scales and Bluetooth on the connecting message follows 1.0 s
    // later, even if the screen has left meanwhile.
    void appeared(bool hasBoundScales, bool bluetoothOn);
    // Leaving view stops the pending timer and admits both found-scale messages again.
    void disappeared();

    // The selected scale's message; an empty name means none is selected.
    void showCurrentDevice(bool bluetoothOn, const QString& selectedName);
    // flag 1: another bound scale switched on; 2: an unbound scale. Never while weighing.
    void discovered(int flag, bool weighing);
    void connecting();
    void notFound();
    void savedForTheOnlyOne();

    // The pending timer ran out: the bar slides out, the tap meaning stays.
    void hideByTimer();
    // The close button, a weighing's start or a tap opening the bind page.
    void close();
    TapAction tap();

    // Runs after every change of what the bar shows, timers included.
    std::function<void()> changed;

private:
    void notify();
    void slideIn(const QString& text);
    void hideLater(double seconds);

    std::unique_ptr<PromptTimers> m_timers;
    QString m_text;
    bool m_shown = false;
    bool m_closeShown = false;
    TapMeaning m_meaning = TapMeaning::Nothing;
    bool m_wantToExchangeDevice = true;
    bool m_wantToConnectNewFindDevice = true;
};
