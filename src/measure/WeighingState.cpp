#include "measure/WeighingState.h"

#include "measure/ChartCheckGuard.h"

#include "platform/foundation/UserDefaults.h"

#include <QTimer>

WeighingState::WeighingState() = default;

WeighingState::~WeighingState()
{
    stopModeTimers();
    // Leave the guard free for checks still running on their threads.
    if (_checkTheChartDataLock && _checkTheChartDataLock->tryAcquire())
        _checkTheChartDataLock->release();
}

void WeighingState::resetOnLoad()
{
    _scale_type = QStringLiteral("0");
    _scale_ble_name = QStringLiteral("");
    _scale_mode = QStringLiteral("00");
    _newbabyWeight = 0;
    lastFetchedServerID() = QStringLiteral("0");
}

void WeighingState::resetOnAppearance(bool currentUserIsBaby, bool measuringVisitor)
{
    _user_mode = currentUserIsBaby && !measuringVisitor ? QStringLiteral("3") : QStringLiteral("0");
    _babyWeight = 0;
    const QString fetched = UserDefaults::standard().stringForKey(QStringLiteral("HaveGetTheLastMeasurement"));
    lastFetchedServerID() = fetched.isEmpty() ? QStringLiteral("0") : fetched;
}

void WeighingState::stopModeTimers()
{
    for (std::unique_ptr<QTimer>* timer : {&_babyTimer, &_normalTimer}) {
        if (*timer) {
            (*timer)->stop();
            timer->reset();
        }
    }
}

const std::shared_ptr<ChartCheckGuard>& WeighingState::chartCheckGuard()
{
    if (!_checkTheChartDataLock)
        _checkTheChartDataLock = std::make_shared<ChartCheckGuard>();
    return _checkTheChartDataLock;
}

int& WeighingState::finalReadingCount()
{
    static int count = 0;
    return count;
}

QString& WeighingState::lastFetchedServerID()
{
    static QString id = QStringLiteral("0");
    return id;
}
