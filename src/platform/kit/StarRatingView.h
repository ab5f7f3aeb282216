#pragma once

#include "platform/kit/TouchCancellable.h"

#include <QColor>
#include <QImage>
#include <QWidget>

// A row of stars showing a rating from 0 to the number of stars, in halves. When editable, the
// finger sets a whole rating (the star under it and all before it) as it goes down and moves, and
// the rating is reported by ratingChanged when the finger lifts; a tap left of the first star
// clears it.
class StarRatingView : public QWidget, public TouchCancellable
{
    Q_OBJECT
public:
    explicit StarRatingView(int numberOfStars = 5, QWidget* parent = nullptr);

    int numberOfStars() const { return m_count; }
    qreal rating() const { return m_rating; }
    // Kept between 0 and the number of stars, rounded to a half.
    void setRating(qreal rating);
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable) { m_editable = editable; }

    qreal starSize() const { return m_starSize; }
    void setStarSize(qreal size);
    qreal spacing() const { return m_spacing; }
    void setSpacing(qreal spacing);
    // Pictures of a full and an empty star; without them the stars are drawn.
    void setStarImages(const QImage& full, const QImage& empty);
    void setTintColor(const QColor& color);

    QRectF starRect(int index) const;
    QSize sizeHint() const override;

signals:
    void ratingChanged(qreal rating);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void touchCancelled() override;

private:
    void rateAt(qreal x);
    void drawStar(QPainter& p, const QRectF& r, qreal filled) const;

    int m_count;
    qreal m_rating = 0;
    qreal m_ratingAtPress = 0;
    bool m_pressed = false;
    bool m_editable = false;
    qreal m_starSize = 20;
    qreal m_spacing = 4;
    QImage m_full;
    QImage m_empty;
    QColor m_tint = QColor(255, 190, 0);
};
