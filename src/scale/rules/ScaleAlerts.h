#pragma once

#include <QString>

// One-button alerts the scale link raises. The link holds no widgets; the app shows them.
class ScaleAlerts
{
public:
    virtual ~ScaleAlerts() = default;

    // Shows an alert and returns a handle for isVisible(); handles are never 0.
    virtual int showAlert(const QString& title, const QString& message, const QString& button) = 0;
    virtual bool isVisible(int handle) const = 0;
};
