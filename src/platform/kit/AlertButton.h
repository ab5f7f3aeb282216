#pragma once

#include <QPushButton>

// A flat button of an alert or action sheet: its title in the tint (red when destructive, bold
// when preferred) and a grey wash while pressed. It paints itself, so no style sheet of a screen
// around it turns it into a desktop button.
class AlertButton : public QPushButton
{
public:
    enum class Role { Normal, Preferred, Destructive };

    AlertButton(const QString& title, QWidget* parent);

    Role role() const { return m_role; }
    void setRole(Role role);
    QColor titleColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Role m_role = Role::Normal;
};
