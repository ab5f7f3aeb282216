#pragma once

#include "app/VermlockViewControllerDelegate.h"

#include <QObject>

#include <functional>

class Window;

// The passcode lock in front of the app: at start-up the enter screen is the window's root, on
// return to the foreground it is presented over the root. A correct passcode continues the
// start (the app delegate's root choice); a forgotten one sends the user to the sign-in screen.
class PasscodeGate : public QObject, public VermlockViewControllerDelegate
{
    Q_OBJECT
public:
    static PasscodeGate* shared();

    // What a correct passcode continues with.
    void setContinueStart(std::function<void()> continueStart) { m_continueStart = std::move(continueStart); }

    void showAsRoot(Window* window);
    void presentOverRoot(Window* window);

    int implementedCallbacks() const override { return DidEnterPasscode | DidCancel; }
    void VermlockViewControllerDidEnterPasscode(VermlockViewController* screen) override;
    void VermlockViewControllerDidCancel(VermlockViewController* screen) override;

private:
    explicit PasscodeGate(QObject* parent = nullptr);
    VermlockViewController* makeEnterScreen();

    std::function<void()> m_continueStart;
};
