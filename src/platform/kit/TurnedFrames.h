#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

#include <functional>
#include <vector>

// A view's picture turned about its centre in equal steps of a whole turn, each step drawn once
// and kept until cleared: a spin then copies a kept frame at each step instead of turning the
// picture again, and shows a new frame only when the step changes.
class TurnedFrames
{
public:
    // 0: no steps, nothing kept.
    void setSteps(int stepsPerTurn);
    int steps() const { return m_steps; }
    // The angle of the step nearest to `degrees`, in [0, 360).
    qreal snapped(qreal degrees) const;
    // The frame turned by `degrees` (a step's angle) of `pixels` pixels at `pixelRatio`; `draw`
    // paints it, turned, onto a clear frame when it is not kept.
    const QImage& frame(qreal degrees, const QSize& pixels, qreal pixelRatio,
                        const std::function<void(QPainter&)>& draw);
    // Where the frame of `degrees`, once drawn, covers anything, in device-independent pixels:
    // a step repaints only what the frames before and after it cover.
    QRect coveredBy(qreal degrees, const QSize& pixels, qreal pixelRatio, const std::function<void(QPainter&)>& draw);
    void clear();

private:
    struct Frame {
        QImage image;
        QRect covered;
    };
    Frame& kept(qreal degrees, const QSize& pixels, qreal pixelRatio, const std::function<void(QPainter&)>& draw);

    int m_steps = 0;
    std::vector<Frame> m_frames;
};
