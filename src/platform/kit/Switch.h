#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QImage>

// An on/off switch as the phone draws it, 51 x 31 points. A tap flips it and reports
// valueChanged; setOn() from code reports nothing. The knob may show a picture per state.
class Switch : public QAbstractButton
{
    Q_OBJECT
public:
    explicit Switch(QWidget* parent = nullptr);

    bool isOn() const { return m_on; }
    void setOn(bool on);
    QColor onTintColor() const { return m_onTint; }
    void setOnTintColor(const QColor& color);
    // A picture drawn as the knob in the on or off state instead of the plain white disc; it is
    // scaled to the knob's size.
    void setKnobImage(const QImage& image, bool forOn);
    QImage knobImage(bool forOn) const { return forOn ? m_onKnob : m_offKnob; }
    // The knob's frame for the current state.
    QRectF knobRect() const;

    QSize sizeHint() const override { return QSize(51, 31); }

signals:
    void valueChanged(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_on = false;
    QColor m_onTint = QColor(76, 217, 100);
    QImage m_onKnob;
    QImage m_offKnob;
};
