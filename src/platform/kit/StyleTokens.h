#pragma once

#include <QColor>
#include <QFont>
#include <QObject>

class QPainter;
class QWidget;

// The kit's look in one place: the theme's tint, text sizes, hairlines and corner radii. The app
// sets the tint from its theme; kit widgets read the tokens when they paint and repaint when the
// tint changes, so an open alert or control takes a new theme at once.
//
// One unit: the app's point is one pixel of the 320-wide window. Fonts are made by pixel size,
// never by point size, whose pixels would follow the screen's dpi.
class StyleTokens : public QObject
{
    Q_OBJECT
public:
    // Text sizes in pixels, by role.
    enum class Text {
        Standard = 12,   // texts that set no size of their own
        Footnote = 13,   // captions, sheet titles, alert messages, pull-control states
        Subhead = 15,    // secondary buttons (swipe-to-delete)
        Body = 17,       // alert and sheet buttons, picker rows
        PickerChosen = 20,
    };
    enum class Corner {
        Control = 4,   // segmented control, small fields
        Field = 5,     // search and text fields
        Hint = 6,      // text hints
        Card = 12,     // alert and sheet cards
        Menu = 6,      // the plain popup menu's card
        DarkMenu = 5,  // the dark popup menu's box
    };

    static StyleTokens* instance();

    static QColor tintColor();
    // Repaints every kit widget that follows the tint; an invalid colour brings back the default.
    static void setTintColor(const QColor& color);
    static QColor defaultTintColor();

    static QColor destructiveColor();
    static QColor secondaryTextColor();
    static QColor sectionHeaderTextColor();
    static QColor groupedBackgroundColor();
    static QColor dimColor();         // behind alerts and sheets
    static QColor pressedOverlay();   // laid over a pressed flat button

    static QFont font(Text text, QFont::Weight weight = QFont::Normal);
    static QFont font(int pixels, QFont::Weight weight = QFont::Normal);
    // Makes the application's default font pixel-sized (the desktop gives it in points), so that a
    // text that sets no size stands as tall on every screen. Called once the application exists.
    static void useFontsInPixels();

    static QColor hairlineColor();
    static int hairlineWidth();

    static int cornerRadius(Corner corner);
    // Fills the rectangle with the colour, its corners rounded at the token's radius.
    static void fillRounded(QPainter& painter, const QRectF& rect, const QColor& color, Corner corner);

    // Calls widget->update() whenever the tint changes, for as long as the widget lives.
    static void repaintOnTintChange(QWidget* widget);

signals:
    void tintChanged(const QColor& color);

private:
    StyleTokens() = default;
    QColor m_tint;
};
