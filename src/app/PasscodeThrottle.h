#pragma once

// Slows down guessing the app passcode: after a few wrong entries in a row each further wrong
// entry makes the next try wait, twice as long each time up to a ceiling. The count and the
// time to wait for are stored, so a new passcode screen or a restart does not reset them; a
// correct entry does.
class PasscodeThrottle
{
public:
    static constexpr int freeAttempts = 3;
    static constexpr int firstDelaySeconds = 5;
    static constexpr int maximumDelaySeconds = 300;

    // The wait that follows the given number of wrong entries in a row.
    static int delayAfterFailures(int failures);

    static int consecutiveFailures();
    // Counts a wrong entry and starts the wait it earns.
    static void recordFailure();
    static void reset();
    // Whole seconds left before the next try is taken; 0 when it is taken now.
    static int secondsToWait();
};
