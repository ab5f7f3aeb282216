#pragma once

#include "community/rules/CircleManagerMenu.h"

#include <QWidget>

class Button;

// The circle manager's side menu: a cover over the whole page that takes every tap (the rows'
// too), a panel sliding in from the right with the three rows and the sign-out button. A tap
// on the cover reports the row under it, if any, and closes the menu; the sign-out button keeps
// its own taps and leaves the menu open.
class CircleManagerSideMenu : public QWidget
{
    Q_OBJECT
public:
    static constexpr int slideMilliseconds = 250;

    // Covers `page` whole.
    explicit CircleManagerSideMenu(QWidget* page);

    void slideIn();
    // Slides out and deletes itself.
    void close();
    bool isClosing() const { return m_closing; }

    QWidget* panel() const { return m_panel; }
    QWidget* table() const { return m_table; }
    Button* signOutButton() const { return m_signOut; }

signals:
    void rowChosen(CircleManagerMenu::Row row);
    void signOutTapped();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void addRow(int row, const QString& title);

    QWidget* m_panel;
    QWidget* m_table;
    Button* m_signOut;
    bool m_pressed = false;
    bool m_closing = false;
};
