#pragma once

#include <QAbstractButton>
#include <QColor>

// An on/off switch as the phone draws it, 51 x 31 points. A tap flips it and reports
// valueChanged; setOn() from code reports nothing.
class Switch : public QAbstractButton
{
    Q_OBJECT
public:
    explicit Switch(QWidget* parent = nullptr);

    bool isOn() const { return m_on; }
    void setOn(bool on);
    QColor onTintColor() const { return m_onTint; }
    void setOnTintColor(const QColor& color);

    QSize sizeHint() const override { return QSize(51, 31); }

signals:
    void valueChanged(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_on = false;
    QColor m_onTint = QColor(76, 217, 100);
};
