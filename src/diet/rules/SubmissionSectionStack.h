#pragma once

#include <QList>

// Where the sections of a submission form stand: each follows the one above it directly or
// after a gap, hidden sections take no room (nor their gap), the buttons stand a fixed gap
// below the last section and the scroll content ends a margin below the buttons. The forms lay
// out every section again from this whenever a height or the type changes, so no section can
// drift from where it belongs.
class SubmissionSectionStack
{
public:
    static constexpr int sectionGap = 15;
    static constexpr int buttonGap = 50;
    static constexpr int buttonHeight = 40;
    static constexpr int contentMargin = 100;

    struct Section
    {
        int height = 35;
        int gapAbove = 0;
        bool shown = true;
    };

    struct Placement
    {
        QList<int> tops;  // one per section; a hidden one keeps the top it would have
        int buttonsTop = 0;
        int contentHeight = 0;
    };

    static Placement place(int firstTop, const QList<Section>& sections, int buttonGapAbove = buttonGap);
};
