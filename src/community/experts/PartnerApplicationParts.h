#pragma once

#include <QRectF>
#include <QString>

class Button;
class QLabel;
class QWidget;
class TextField;
class TextView;

// The pieces the application forms and progress pages are built of alike.
namespace PartnerApplicationParts {

// The grey band at the top with the invitation text.
void addHeadText(const QString& text, QWidget* onView);
// A row: the icon picture tinted with the theme colour, and over all but its left 44 points a
// text field with the placeholder.
TextField* createTextField(const QRectF& frame, const QString& placeholder, const QString& imageName, QWidget* onView);
// Black, 12 points, as many lines as needed.
QLabel* createHintLabel(const QString& text, const QRectF& frame, QWidget* onView);
// The red "申请" or "重新申请" button.
Button* createApplyButton(const QString& title, const QRectF& frame, int fontSize, int cornerRadius, QWidget* onView);
// The bordered box around an institution's description, and the description in it.
TextView* createDescriptionBox(const QRectF& frame, QWidget* onView);

QString mobileHint();
QString descriptionPlaceholder();

} // namespace PartnerApplicationParts
