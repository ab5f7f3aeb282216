#include "platform/kit/HeldPress.h"

#include <QMouseEvent>

HeldPress::HeldPress() = default;
HeldPress::~HeldPress() = default;

void HeldPress::hold(const QMouseEvent& press)
{
    m_press.reset(press.clone());
}

void HeldPress::moved(const QMouseEvent& move)
{
    if (m_press && (move.position() - m_press->position()).manhattanLength() >= tapSlop)
        m_press.reset();
}

void HeldPress::cancel()
{
    m_press.reset();
}

std::unique_ptr<QMouseEvent> HeldPress::takeTap(const QMouseEvent& release, const QRect& area)
{
    std::unique_ptr<QMouseEvent> press = std::move(m_press);
    if (!press || !area.contains(release.position().toPoint()))
        return nullptr;
    return press;
}
