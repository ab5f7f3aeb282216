#include "scale/SilentScaleAlerts.h"

int SilentScaleAlerts::showAlert(const QString&, const QString&, const QString&)
{
    return ++m_next;
}

bool SilentScaleAlerts::isVisible(int) const
{
    return false;
}
