#pragma once

class TextView;

// The look of a diary entry's text while it is written: 20-point system font on clear, caret in
// the theme colour, no scroll bars.
namespace DiaryTextStyle {
void apply(TextView* textView);
}
