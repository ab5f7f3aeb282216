#pragma once

class VermlockViewController;

// The outcomes of the passcode screen. Every callback is optional: a delegate names the ones it
// answers in implementedCallbacks(), and the screen behaves differently where one is missing
// (no saving without DidSetPasscode, a back item without DidCancel).
class VermlockViewControllerDelegate
{
public:
    enum Callback {
        DidSetPasscode = 0x1,
        DidEnterPasscode = 0x2,
        DidChangePasscode = 0x4,
        DidFailToEnterPasscode = 0x8,
        DidCancel = 0x10,
    };

    virtual ~VermlockViewControllerDelegate() = default;

    virtual int implementedCallbacks() const = 0;
    bool implements(Callback callback) const { return (implementedCallbacks() & callback) != 0; }

    virtual void VermlockViewControllerDidSetPasscode(VermlockViewController*) {}
    virtual void VermlockViewControllerDidEnterPasscode(VermlockViewController*) {}
    virtual void VermlockViewControllerDidChangePasscode(VermlockViewController*) {}
    virtual void VermlockViewControllerDidFailToEnterPasscode(VermlockViewController*, int failedAttempts) {}
    // The user chose to forget the passcode; the screen has already cleared it.
    virtual void VermlockViewControllerDidCancel(VermlockViewController*) {}
};
