#pragma once

#include <QColor>
#include <QWidget>

// A plain colour over the left part of the view, as wide as given to the fraction of a point
// (a widget's own width is whole points). It only displays: touches go through it.
class FillBarView : public QWidget
{
    Q_OBJECT
public:
    explicit FillBarView(QWidget* parent = nullptr);

    void setFill(qreal width, const QColor& colour);
    qreal fillWidth() const { return m_width; }
    QColor fillColour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_width = 0;
    QColor m_colour;
};
