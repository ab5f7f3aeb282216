#pragma once

// The sign-out wipe as the sign-in roads run it before each attempt: everything of the last
// account goes, but a pending "install the newest version" notice ("appNotToNewestVersion")
// stays when it was set.
class AccountWipe
{
public:
    static void wipeKeepingVersionNotice();
};
