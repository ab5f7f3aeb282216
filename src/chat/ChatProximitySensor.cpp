#include "chat/ChatProximitySensor.h"

ChatProximitySensor* ChatProximitySensor::shared()
{
    static ChatProximitySensor* sensor = new ChatProximitySensor;
    return sensor;
}

void ChatProximitySensor::setNear(bool near)
{
    if (!m_monitoring || near == m_near)
        return;
    m_near = near;
    emit proximityChanged(near);
}

void ChatProximitySensor::reset()
{
    m_monitoring = false;
    m_near = false;
}
