#include "scale/AlertViewScaleAlerts.h"

#include "platform/kit/AlertView.h"
#include "scale/rules/ScaleLinkServices.h"
#include "ui/Localizable.h"

int AlertViewScaleAlerts::showAlert(const QString& title, const QString& message, const QString& button)
{
    // Answered alerts delete themselves; forget those before adding another.
    for (auto it = m_alerts.begin(); it != m_alerts.end();) {
        if (it.value().isNull())
            it = m_alerts.erase(it);
        else
            ++it;
    }
    auto* alert = new AlertView(title, message, button, {});
    alert->show();
    m_alerts.insert(++m_next, alert);
    return m_next;
}

bool AlertViewScaleAlerts::isVisible(int handle) const
{
    const QPointer<AlertView> alert = m_alerts.value(handle);
    return alert && alert->isVisible();
}

void AlertViewScaleAlerts::installForScaleLinks()
{
    ScaleLinkServices::installPresentation([] { return std::make_shared<AlertViewScaleAlerts>(); },
                                           [](const QString& key) { return Localizable::text(key); });
}
