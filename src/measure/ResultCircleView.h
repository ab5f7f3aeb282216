#pragma once

#include "measure/ScoreFigure.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <memory>

class BabyFigureView;
class QLabel;
class QPainter;
class QRectF;
class QTimer;
class QVariantAnimation;
class RoundProgressView;
class ScoreCount;

// The result circle of the measuring screen: three rings (weight score, water, fat-rate score)
// and the health score, or a baby's weight, in its middle. It covers the top of the screen
// and places its parts in screen points.
class ResultCircleView : public QWidget
{
    Q_OBJECT
public:
    struct Values
    {
        double weightScore = 0, water = 0, fatRateScore = 0, bmiScore = 0;
        double babyWeight = 0;
        bool baby = false;
    };

    explicit ResultCircleView(bool fourInch, QWidget* parent = nullptr);
    ~ResultCircleView() override;

    // Drawn at once (a stored measurement) or with growing rings and a counting score.
    void showStill(const Values& values);
    void showAnimated(const Values& values);
    // A baby on the scale: the figure in place of the weight until the reading is in.
    void showBabyWeighing(bool weighing);
    BabyFigureView* babyFigure() const { return m_babyFigure; }
    // Out of view the count stops where it is.
    void stopCounting();

    const ScoreFigure& figure() const { return m_figure; }
    QLabel* leftScoreLabel() const { return m_left; }
    QLabel* rightScoreLabel() const { return m_right; }
    // How far each ring is drawn, 0 to 1: weight, water, fat rate.
    qreal ringProgress(int ring) const;
    bool counting() const;

    // Ring growth time; tests set 0.
    static void setRingAnimationMilliseconds(int milliseconds);

signals:
    void scoreTapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeRings(bool animated);
    void drawCircle(QPainter& painter, const QRectF& circle) const;
    // Opaque where the view's ground is a solid colour: the screen beneath is not drawn then.
    void followGround();
    const QImage& circleImage(qreal ratio);
    const QImage& circleOnGround(qreal ratio);
    // The rings are drawn by the view itself, into the picture of the circle on its ground, while
    // that ground is solid and they are not growing.
    void followRingsAtRest();
    bool drawsRings() const;
    bool ringsDrawAnything() const;
    void drawRings(QPainter& painter) const;
    const QImage& ringsOnGround(qreal ratio);
    void showFigure(const ScoreFigure& figure, bool counting);
    void tick();
    // The whole part right-aligned to where the final figure ends, or left-aligned as the final one is.
    void alignWholePart(bool toTheFinalEnd);

    bool m_fourInch;
    double m_circleTop, m_bigCircle, m_smallCircle, m_everyCircleWidth, m_lineWidth;
    std::array<RoundProgressView*, 3> m_rings{};
    // Which rings the view shows (a baby's circle has none).
    std::array<bool, 3> m_ringShown{true, true, true};
    QVariantAnimation* m_growth = nullptr;
    // Where each ring ends when the growth is over.
    std::array<qreal, 3> m_growthTargets{};
    QLabel* m_left = nullptr;
    QLabel* m_right = nullptr;
    QLabel* m_noScore = nullptr;
    BabyFigureView* m_babyFigure = nullptr;
    QTimer* m_countTimer = nullptr;
    std::unique_ptr<ScoreCount> m_count;
    ScoreFigure m_figure;
    QImage m_circleImage;
    QPoint m_circleOrigin;
    // The circle blended onto the view's ground, opaque pixels that are copied.
    QImage m_circleOnGround;
    QRgb m_groundColour = 0;
    // The circle on its ground with the rings drawn over it, and what it was drawn from.
    struct RingLook {
        bool shown = false;
        QRect geometry;
        qreal progress = 0, lineWidth = 0, borderWidth = 0;
        QRgb tint = 0, track = 0;
        bool operator==(const RingLook& o) const;
    };
    std::array<RingLook, 3> ringLooks() const;
    QImage m_ringsOnGround;
    QPoint m_ringsOrigin;
    std::array<RingLook, 3> m_ringsDrawn{};
    // The rings as the view last drew them or asked to be repainted with.
    std::array<RingLook, 3> m_ringsPainted{};
    QRgb m_ringsGround = 0;
};
