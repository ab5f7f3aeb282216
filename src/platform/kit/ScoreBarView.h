#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

class QVariantAnimation;

// A bar of equal pictures showing a score from 0 to 1: the back pictures, and over them the fore
// pictures cut at the score's share of the width. Scores outside 0 to 1 are clamped; an animated
// change slides over 0.2 s. It only displays: touches go through it.
class ScoreBarView : public QWidget
{
    Q_OBJECT
public:
    ScoreBarView(int numberOfImages, const QImage& back, const QImage& fore, QWidget* parent = nullptr);

    int numberOfImages() const { return m_count; }
    // The score set last (clamped), and the share drawn now (behind it while sliding).
    qreal score() const { return m_score; }
    qreal shownScore() const { return m_shown; }
    void setScore(qreal score, bool animated = false);
    // Width of the fore row as drawn now, in points.
    qreal filledWidth() const { return m_shown * width(); }

    static constexpr int animationMilliseconds = 200;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void drawRow(class QPainter& painter, const QImage& image) const;

    int m_count;
    QImage m_back;
    QImage m_fore;
    qreal m_score = 0;
    qreal m_shown = 0;
    QPointer<QVariantAnimation> m_slide;
};
