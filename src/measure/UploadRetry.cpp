#include "measure/UploadRetry.h"

#include "api/QuenvarClient.h"
#include "measure/rules/MeasureLog.h"
#include "platform/foundation/ChangeNotice.h"

#include <algorithm>
#include <utility>

UploadRetry& UploadRetry::shared()
{
    static UploadRetry* retry = new UploadRetry;
    return *retry;
}

UploadRetry::UploadRetry()
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &UploadRetry::fire);
    // The server answers again: no need to wait out the rest of the pause.
    connect(&QuenvarClient::serverAnswered(), &ChangeNotice::changed, this, [this] {
        if (m_due) {
            m_wait = firstWaitMilliseconds;
            fire();
        }
    });
}

void UploadRetry::lost()
{
    m_due = true;
    if (m_timer.isActive())
        return;
    qCInfo(lcMeasure) << "an upload got no answer; the unsent weighings go again in" << m_wait << "ms";
    m_timer.start(m_wait);
    m_wait = std::min(m_wait * 2, longestWaitMilliseconds);
}

void UploadRetry::answered()
{
    m_wait = firstWaitMilliseconds;
}

void UploadRetry::reset()
{
    m_timer.stop();
    m_due = false;
    m_wait = firstWaitMilliseconds;
}

void UploadRetry::fire()
{
    m_timer.stop();
    if (!std::exchange(m_due, false))
        return;
    emit resendDue();
}
