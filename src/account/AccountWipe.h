#pragma once

// The sign-out wipe as the sign-in roads run it before each attempt: everything of the last
// account goes, but a pending "install the newest version" notice ("appNotToNewestVersion")
// stays when it was set.
class AccountWipe
{
public:
    static void wipeKeepingVersionNotice();
    // The wipe the sign-in screen runs each time it loads, at every launch while nobody is signed
    // in. It also keeps the Bluetooth flag "Default_OpenYourBLE": that records the phone, not the
    // account, and the scale link writes it again at every activation, so removing it made each
    // such launch rewrite the preferences before its first window.
    static void wipeOnSignInScreenLoad();

private:
    static void wipe(bool keepBluetoothFlag);
};
