#include "app/PasscodeThrottle.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"

#include <QDateTime>

namespace {

const QString kFailuresKey = QStringLiteral("passcodeFailedAttempts");
const QString kRetryAfterKey = QStringLiteral("passcodeRetryAfter");

} // namespace

int PasscodeThrottle::delayAfterFailures(int failures)
{
    if (failures < freeAttempts)
        return 0;
    qint64 delay = firstDelaySeconds;
    for (int i = freeAttempts; i < failures && delay < maximumDelaySeconds; ++i)
        delay *= 2;
    return int(qMin<qint64>(delay, maximumDelaySeconds));
}

int PasscodeThrottle::consecutiveFailures()
{
    return int(UserDefaults::standard().integerForKey(kFailuresKey));
}

void PasscodeThrottle::recordFailure()
{
    UserDefaults& defaults = UserDefaults::standard();
    const int failures = consecutiveFailures() + 1;
    defaults.setInteger(failures, kFailuresKey);
    const int delay = delayAfterFailures(failures);
    if (delay > 0)
        defaults.setInteger(Clock::now().toSecsSinceEpoch() + delay, kRetryAfterKey);
    defaults.synchronize();
}

void PasscodeThrottle::reset()
{
    UserDefaults& defaults = UserDefaults::standard();
    defaults.removeObjectForKey(kFailuresKey);
    defaults.removeObjectForKey(kRetryAfterKey);
    defaults.synchronize();
}

int PasscodeThrottle::secondsToWait()
{
    const qint64 retryAfter = UserDefaults::standard().integerForKey(kRetryAfterKey);
    const qint64 left = retryAfter - Clock::now().toSecsSinceEpoch();
    // A clock set back must not lock the passcode out for longer than the ceiling.
    return int(qBound(qint64(0), left, qint64(maximumDelaySeconds)));
}
