#pragma once

// Where the floating publish button of a circle's feed stands (its y on the screen). It rides
// up with the feed's head row until it stops at the top, stays there while the feed scrolls on,
// and comes back down only once the feed has been scrolled back past where it stopped.
class ReleaseButtonPlacement
{
public:
    static constexpr double restingY = 140;
    static constexpr double raisedY = 10;

    double y() const { return m_y; }

    // The feed's vertical content offset changed while no comment bar is open.
    void scrolled(double offset);
    // The feed came to rest (or was shown) at `offset`: at its very top the button goes home.
    // True when it moved.
    bool cameToRest(double offset);
    // A keyboard of this height is coming up (0: going down).
    void keyboardChanged(double keyboardHeight);

private:
    double m_y = restingY;
    double m_lastOffset = 0;
};
