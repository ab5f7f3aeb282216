#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

class QVariantAnimation;

// The baby drawn in the middle of the result circle while a baby with no weight yet is on the
// scale. Its feet hang below the body and swing 18 degrees each way, 0.4 s a swing, while the
// scale weighs. The view covers the body and both feet, so a swinging foot is never cut off.
class BabyFigureView : public QWidget
{
    Q_OBJECT
public:
    // The body's frame in the parent; its feet hang below it as the screen size places them.
    BabyFigureView(bool fourInch, QWidget* parent);

    QRect bodyFrame() const { return m_body.translated(pos()); }
    void setShaking(bool shaking);
    bool isShaking() const;
    // Degrees the feet are turned now (0 at rest).
    double footAngle() const { return m_angle; }
    // Whether the pictures are read yet: at the first paint.
    bool picturesLoaded() const;

    static constexpr double swingDegrees = 18;
    static constexpr int swingMilliseconds = 400;

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void loadPictures();
    void paintFoot(QPainter& painter, const QImage& picture, const QRect& frame, double angle) const;

    bool m_fourInch;
    QImage m_bodyPicture, m_leftPicture, m_rightPicture;
    QRect m_body, m_left, m_right;  // in this view
    QVariantAnimation* m_swing = nullptr;
    double m_angle = 0;
};
