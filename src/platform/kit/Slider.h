#pragma once

#include "platform/kit/TouchCancellable.h"

#include <QColor>
#include <QImage>
#include <QWidget>

// A horizontal slider as the phone draws it: a thin track, filled in the tint colour up to the
// round thumb. Only a drag that starts on the thumb moves it (a tap on the bare track does
// nothing, as on the phone); while dragging it reports valueChanged for every change, and
// editingFinished when the finger lifts. setValue() from code reports nothing.
class Slider : public QWidget, public TouchCancellable
{
    Q_OBJECT
public:
    explicit Slider(QWidget* parent = nullptr);

    float minimumValue() const { return m_min; }
    float maximumValue() const { return m_max; }
    // A range whose ends are swapped is put right; the value is kept inside it.
    void setRange(float minimum, float maximum);
    float value() const { return m_value; }
    void setValue(float value);
    bool isContinuous() const { return m_continuous; }
    // When off, valueChanged comes once, as the finger lifts.
    void setContinuous(bool continuous) { m_continuous = continuous; }

    // The theme's tint, followed as it changes, unless one was set.
    QColor minimumTrackTintColor() const;
    void setMinimumTrackTintColor(const QColor& color);
    QColor maximumTrackTintColor() const { return m_maxTint; }
    void setMaximumTrackTintColor(const QColor& color);
    void setThumbImage(const QImage& image);

    // The thumb's frame for the current value.
    QRectF thumbRect() const;
    // The x coordinate the thumb's centre takes for a value.
    qreal centreForValue(float value) const;

    QSize sizeHint() const override { return QSize(200, 31); }

signals:
    void valueChanged(float value);
    void editingFinished(float value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void touchCancelled() override;

private:
    QSizeF thumbSize() const;
    float valueForCentre(qreal x) const;
    bool moveTo(qreal x);

    float m_min = 0;
    float m_max = 1;
    float m_value = 0;
    bool m_continuous = true;
    bool m_tracking = false;
    bool m_changedWhileTracking = false;
    qreal m_grabOffset = 0;
    float m_valueAtPress = 0;
    QColor m_minTint;
    QColor m_maxTint = QColor(183, 183, 183);
    QImage m_thumbImage;
};
