#pragma once

#include <QColor>
#include <QString>

class Button;
class ImageView;
class QLabel;
class Switch;
class TextView;
class QWidget;
class TappableLabel;
class TextField;

// The row parts both submission forms build their sections from: a 320 x 35 grey row, the
// required mark, the title, a value label that shows a grey hint until a value is chosen, the
// disclosure arrow and the bottom line.
namespace SubmissionFormRows {

constexpr int rowHeight = 35;
QColor rowColor();       // 240/240/240
QColor hintColor();      // 204/204/204
QColor nameColor();      // 128/128/128

QWidget* addRow(QWidget* parent, const QString& objectName);
void addRequiredSign(QWidget* row);
QLabel* addTitle(QWidget* row, const QString& title);
// A tappable value label from x 100 of `width`, showing `hint`.
TappableLabel* addValueLabel(QWidget* row, const QString& hint, int width, const QString& objectName);
ImageView* addArrow(QWidget* row, const QString& imageName);
QWidget* addLine(QWidget* row, int x, int y = rowHeight - 2);

// The explanation block at the top of a form: `text` on the scroll view's grey.
QLabel* addExplainBlock(QWidget* parent, int height, int pixels, const QString& text, const QColor& background);
// A description text view from x 100, 180 wide, with a grey hint while it is empty.
TextView* addTextView(QWidget* row, const QString& hint, const QString& objectName, int y = 0);
// 35, or the height the view's text needs plus 35.
int textSectionHeight(const TextView* view);
// The number-pad heat field from x 100, with the hint "填写热量".
TextField* addHeatField(QWidget* row, int width, const QColor& cursor);
// "是否标注您的名称" and its switch.
Switch* addShowNameSwitch(QWidget* row, int switchY);
// "保存" (grey) or "上传" (red), 120 x 40.
Button* addFormButton(QWidget* parent, int x, bool upload, const QString& objectName);

// The alert of a save that could not write the record back.
QString saveFailedText();

void showHint(QLabel* label, const QString& hint);
void showValue(QLabel* label, const QString& value);
void setTextColor(QWidget* widget, const QColor& color);

} // namespace SubmissionFormRows
