#pragma once

#include <QObject>

// Tells whether the phone is held to the ear while monitoring is on. There is no such sensor
// here: tests and the desktop set the state themselves.
class ChatProximitySensor : public QObject
{
    Q_OBJECT
public:
    static ChatProximitySensor* shared();

    void setMonitoringEnabled(bool enabled) { m_monitoring = enabled; }
    bool isMonitoringEnabled() const { return m_monitoring; }
    bool isNear() const { return m_near; }
    // What the sensor would report; heard only while monitoring.
    void setNear(bool near);
    void reset();

signals:
    void proximityChanged(bool near);

private:
    bool m_monitoring = false;
    bool m_near = false;
};
