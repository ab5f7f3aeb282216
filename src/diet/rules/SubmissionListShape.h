#pragma once

// The shape of a list section of the food form (nutrients, raw materials): a 35-point title row,
// under it a table of 35-point rows, and for three items or more a 35-point "展开" / "收起"
// button under the table. Collapsed, the table shows two rows; expanded, up to six, and a longer
// list scrolls inside six rows.
class SubmissionListShape
{
public:
    static constexpr int rowHeight = 35;
    static constexpr int collapsedRows = 2;
    static constexpr int expandedRows = 6;

    SubmissionListShape(int itemCount, bool expanded);

    int itemCount() const { return m_count; }
    bool hasTable() const { return m_count > 0; }
    bool hasToggle() const { return m_count > collapsedRows; }
    // Only a list with a toggle can be expanded.
    bool isExpanded() const { return m_expanded; }
    int tableHeight() const;
    bool tableScrolls() const;
    // Title row, table and toggle together.
    int sectionHeight() const;

private:
    int m_count;
    bool m_expanded;
};
