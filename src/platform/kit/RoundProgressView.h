#pragma once

#include <QColor>
#include <QImage>
#include <QRegion>
#include <QWidget>

// A ring that fills clockwise from the top as progress goes from 0 to 1.
class RoundProgressView : public QWidget
{
    Q_OBJECT
public:
    explicit RoundProgressView(QWidget* parent = nullptr);

    qreal progress() const { return m_progress; }
    void setProgress(qreal progress);
    QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor& color);
    QColor trackTintColor() const { return m_track; }
    void setTrackTintColor(const QColor& color);
    qreal borderWidth() const { return m_borderWidth; }
    void setBorderWidth(qreal width);
    qreal lineWidth() const { return m_lineWidth; }
    void setLineWidth(qreal width);

    // Draws the ring as the view shows it, the view's top left at the painter's origin.
    void drawRing(QPainter& painter);
    // False while drawRing() would leave every pixel as it is.
    bool drawsAnything() const;
    // Set by a parent that draws the ring itself, with drawRing() beneath its other children (into
    // a picture it keeps of its own ground and rings, the view hidden if it likes): the view then
    // paints nothing, and a change has the parent repaint where it shows. Setting it changes
    // nothing on screen, as the parent draws what the view would.
    bool isDrawnByParent() const { return m_drawnByParent; }
    void setDrawnByParent(bool drawn) { m_drawnByParent = drawn; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF ring() const;
    QRegion arcChange(qreal from, qreal to) const;
    void updateShown(const QRegion& changed);
    const QImage& arcPicture(const QRectF& ring, int span, qreal ratio);

    qreal m_progress = 0;
    QColor m_tint = QColor(8, 152, 255);
    QColor m_track = QColor(0, 0, 0, 40);
    qreal m_borderWidth = 0;
    qreal m_lineWidth = 2;
    bool m_drawnByParent = false;
    QImage m_arc;
    int m_arcSpan = 0;
    QColor m_arcTint;
    qreal m_arcLineWidth = 0;
    QRectF m_arcRing;
};
