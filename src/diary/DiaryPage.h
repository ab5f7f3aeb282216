#pragma once

#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>

class Button;
class TextView;
class ViewController;
class QWidget;

// What the diary's screens share of their look and their guards.
namespace DiaryPage {

// The 250/255 grey background.
void setBackground(ViewController* page);
// The back arrow as the left item.
void setBackItem(ViewController* page, std::function<void()> action);
// A 40 x 40 white text button as the right item.
Button* setTextItem(ViewController* page, const QString& text, std::function<void()> action);
// The entry text: 20-point system font on clear, caret in the theme colour.
void styleTextView(TextView* textView);
// The white bar that rides above the keyboard with the button that closes it; hidden at first.
QWidget* addKeyboardBar(QWidget* page, std::function<void()> dismiss);
// Moves and sizes the widget in 0.25 s.
void animateFrame(QWidget* widget, const QRect& frame);
// The user's full diary list is being downloaded or stored.
bool isDiaryDownloadBusy();
// The screen's height, 568 or 480.
int screenHeight();
// The text of a localisation key.
QString text(const QString& key);

} // namespace DiaryPage
