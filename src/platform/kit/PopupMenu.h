#pragma once

#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <functional>

class BackdropView;
class QPushButton;

// A small menu of titled rows that pops up next to a rectangle of the window (a bar button, a
// cell): below it when there is room, else above; its right edge follows the anchor's right
// edge and stays on screen. A tap on a row closes the menu and reports the row's index; a tap
// anywhere else closes it and reports nothing. Deletes itself once closed.
class PopupMenu : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void(int index)>;

    PopupMenu(const QStringList& titles, Handler handler);

    // `anchor` is in the window's coordinates.
    void showFromRect(const QRect& anchor);
    void close();

    QStringList titles() const { return m_titles; }
    QWidget* card() const { return m_card; }
    QPushButton* rowButton(int index) const { return m_rows.value(index); }

    static constexpr int rowHeight = 40;
    static constexpr int minimumWidth = 120;

private:
    QStringList m_titles;
    Handler m_handler;
    QPointer<BackdropView> m_backdrop;
    QPointer<QWidget> m_card;
    QList<QPushButton*> m_rows;
    bool m_answered = false;
};
