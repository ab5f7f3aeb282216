#pragma once

#include <QColor>
#include <QWidget>

class QPainter;
class QTimer;

// The spinning wheel of twelve spokes that says "working": it turns only while animating and is
// hidden when stopped.
class ActivityIndicatorView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int spokes = 12;

    explicit ActivityIndicatorView(const QColor& color, QWidget* parent = nullptr);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const;
    int step() const { return m_step; }

    // Draws the wheel around `centre`; the spoke at `step` is the brightest and the ones behind
    // it fade, so that stepping turns the wheel.
    static void paintSpokes(QPainter& painter, QPointF centre, qreal side, const QColor& color, int step);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    QTimer* m_timer;
    int m_step = 0;
};
