#include "community/rules/ReleaseButtonPlacement.h"

#include <algorithm>

void ReleaseButtonPlacement::scrolled(double offset)
{
    if (offset > m_lastOffset) {
        if (m_y > raisedY) {
            m_y = std::max(raisedY, m_y - (offset - m_lastOffset));
            m_lastOffset = offset;
        }
    } else if (m_y < restingY) {
        m_y = std::min(restingY, m_y + (m_lastOffset - offset));
        m_lastOffset = offset;
    }
}

bool ReleaseButtonPlacement::cameToRest(double offset)
{
    if (offset != 0)
        return false;
    const bool moved = m_y != restingY;
    m_y = restingY;
    // The ride up starts again from the top.
    m_lastOffset = 0;
    return moved;
}

void ReleaseButtonPlacement::keyboardChanged(double keyboardHeight)
{
    if (keyboardHeight > 0)
        m_y = raisedY;
}
