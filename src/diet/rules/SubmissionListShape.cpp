#include "diet/rules/SubmissionListShape.h"

#include <algorithm>

SubmissionListShape::SubmissionListShape(int itemCount, bool expanded)
    : m_count(std::max(0, itemCount)), m_expanded(expanded && m_count > collapsedRows)
{
}

int SubmissionListShape::tableHeight() const
{
    const int shownRows = m_expanded ? std::min(m_count, expandedRows) : std::min(m_count, collapsedRows);
    return shownRows * rowHeight;
}

bool SubmissionListShape::tableScrolls() const
{
    return m_expanded && m_count > expandedRows;
}

int SubmissionListShape::sectionHeight() const
{
    return rowHeight + tableHeight() + (hasToggle() ? rowHeight : 0);
}
