#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

#include <functional>

class TextField;
class Button;
class ImageView;
class QObject;
class QWidget;
class ScrollView;

// The pieces the credentials forms are made of: box pictures tinted with the theme colour
// that hold a text field, theme-coloured buttons and the verdict mark of a code row.
class CredentialsFormWidgets
{
public:
    enum class Tint { Luminosity, Flat };

    static QColor themeColor();
    static QColor cursorBlue();       // (8, 152, 255)
    static QColor placeholderColor();  // (186, 184, 236)

    // Passes touches on to its field.
    static ImageView* fieldBox(const QRectF& frame, const QString& imageName, Tint tint, QWidget* parent);
    static TextField* textField(const QRectF& frame, const QString& placeholder, int fontSize, QWidget* box);
    static Button* themeButton(const QRectF& frame, const QString& title, int fontSize, qreal cornerRadius,
                               QWidget* parent);
    // The confirm button of the family-member and password forms: the plain inform face, tinted,
    // with the word on top.
    static Button* informButton(const QRectF& frame, std::function<void()> action, QObject* target,
                                QWidget* parent);
    // A picker entry's box: a theme-coloured border with the entry's icon on its left, drawn
    // like the boxes of the typed rows.
    static QWidget* iconBox(const QRectF& frame, const QString& iconName, const QString& name, QWidget* parent);
    // An empty 22 x 22 mark.
    static ImageView* codeMark(const QRectF& codeBoxFrame, QWidget* parent);
    static QImage tinted(const QString& imageName, Tint tint);
    // The code row of the QQ forms: a bordered code field at x 23, its mark, and the code button
    // at x 200, all 44 high from `top`.
    struct CodeRow {
        TextField* field;
        ImageView* mark;
        Button* button;
    };
    static CodeRow qqCodeRow(qreal top, QWidget* parent);
    // A page-sized form that the finger does not drag; the screen slides it up by at most
    // slideRoom points to keep a field above the keyboard.
    static ScrollView* formScrollView(const QString& name, int slideRoom, QWidget* parent);
};
