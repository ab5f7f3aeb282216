#include "diet/rules/SubmissionSectionStack.h"

SubmissionSectionStack::Placement SubmissionSectionStack::place(int firstTop, const QList<Section>& sections,
                                                                int buttonGapAbove)
{
    Placement placement;
    int bottom = firstTop;
    for (const Section& section : sections) {
        const int top = bottom + section.gapAbove;
        placement.tops.append(top);
        if (section.shown)
            bottom = top + section.height;
    }
    placement.buttonsTop = bottom + buttonGapAbove;
    placement.contentHeight = placement.buttonsTop + buttonHeight + contentMargin;
    return placement;
}
