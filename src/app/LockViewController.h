#pragma once

#include "app/VermlockViewControllerDelegate.h"
#include "ui/QuenvarBaseViewController.h"

class Switch;

// The passcode-lock setting: a switch that, turned on, asks for a new passcode on the passcode
// screen and, turned off, deletes the stored one. The switch always shows the stored state when
// the page appears.
class LockViewController : public QuenvarBaseViewController, public VermlockViewControllerDelegate
{
    Q_OBJECT
public:
    explicit LockViewController(QWidget* parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Whether a passcode is stored; sets the switch to match without reporting a change.
    bool passcodeExistsInKeychain();
    void passwordSwitchChanged(bool on);
    void setPasscode();
    void deletePasscode();
    void backToChoice();

    QWidget* passwordView() const { return m_passwordView; }
    Switch* simpleSwitch() const { return m_simpleSwitch; }

    int implementedCallbacks() const override;
    void VermlockViewControllerDidSetPasscode(VermlockViewController* screen) override;
    void VermlockViewControllerDidChangePasscode(VermlockViewController* screen) override;
    void VermlockViewControllerDidCancel(VermlockViewController* screen) override;
    void VermlockViewControllerDidEnterPasscode(VermlockViewController* screen) override;

private:
    void addView();
    void popPasscodeScreen();

    QWidget* m_passwordView = nullptr;
    Switch* m_simpleSwitch = nullptr;
};
