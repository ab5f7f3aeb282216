#pragma once

class PickerView;

namespace PickerTurning {

// Turns a picker's column (its value column by default) with the mouse wheel until it rests on the row `rows` away, as a
// hand corrects a wheel that stops a notch short.
void turn(PickerView* picker, int rows, int component = 0);

} // namespace PickerTurning
