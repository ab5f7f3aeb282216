#pragma once

#include "scale/ScaleAlerts.h"

// Shows nothing; the app replaces it with its own alerts. Each alert counts as dismissed at once.
class SilentScaleAlerts : public ScaleAlerts
{
public:
    int showAlert(const QString& title, const QString& message, const QString& button) override;
    bool isVisible(int handle) const override;

private:
    int m_next = 0;
};
