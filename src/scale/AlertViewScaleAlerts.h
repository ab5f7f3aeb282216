#pragma once

#include "scale/rules/ScaleAlerts.h"

#include <QHash>
#include <QPointer>

class AlertView;

// The link's alerts as the app's alert views.
class AlertViewScaleAlerts : public ScaleAlerts
{
public:
    int showAlert(const QString& title, const QString& message, const QString& button) override;
    bool isVisible(int handle) const override;

    // Every scale link shows its alerts as alert views, with the app's texts.
    static void installForScaleLinks();

private:
    QHash<int, QPointer<AlertView>> m_alerts;
    int m_next = 0;
};
