#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <functional>

class BackdropView;
class QAbstractButton;
class QPushButton;

// A small menu of rows that pops up next to a rectangle of the window (a bar button, a cell):
// below it when there is room, else above; its right edge follows the anchor's right edge and
// stays on screen. The plain style is a white card of titled rows; the dark style is a dark
// rounded box whose pointer points at the anchor, with an icon before each title and hairlines
// between the rows. A tap on a row closes the menu and reports the row's index; a tap anywhere
// else closes it and reports nothing (and reaches nothing beneath). Deletes itself once closed.
class PopupMenu : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void(int index)>;
    enum class Style { Plain, Dark };
    struct Item
    {
        QString title;
        QImage icon;
        // A heading: drawn centred in this colour, and it cannot be chosen.
        QColor headingColor = QColor();
    };

    PopupMenu(const QStringList& titles, Handler handler);
    PopupMenu(const QList<Item>& items, Handler handler, Style style);

    // `anchor` is in the window's coordinates.
    void showFromRect(const QRect& anchor);
    void close();

    Style style() const { return m_style; }
    QStringList titles() const;
    QWidget* card() const { return m_card; }
    QAbstractButton* rowButton(int index) const;
    // Where the dark style's pointer tip lies, in the window's coordinates; null before shown and
    // in the plain style.
    QPoint pointerTip() const;

    int rowHeight() const { return m_style == Style::Dark ? darkRowHeight : plainRowHeight; }

    static constexpr int plainRowHeight = 40;
    static constexpr int darkRowHeight = 35;
    static constexpr int pointerHeight = 6;
    static constexpr int minimumWidth = 120;
    static constexpr int darkMinimumWidth = 100;

private:
    void answer(int index);

    QList<Item> m_items;
    Handler m_handler;
    Style m_style = Style::Plain;
    QPointer<BackdropView> m_backdrop;
    QPointer<QWidget> m_card;
    QList<QPushButton*> m_rows;
    bool m_answered = false;
};
