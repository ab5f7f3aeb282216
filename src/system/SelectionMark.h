#pragma once

class TableViewCell;
class ImageView;

// The tick of single-choice lists: "common_selected.png" on the chosen row,
// "common_notSelected.png" on the others, at the right end of the row.
class SelectionMark
{
public:
    static void set(TableViewCell* cell, bool selected, int rowHeight, int rowWidth = 320);
    // The mark's view ("accessoryView"), null before the first set().
    static ImageView* markOf(TableViewCell* cell);
    static bool isSelected(TableViewCell* cell);
};
