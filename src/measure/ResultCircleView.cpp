#include "measure/ResultCircleView.h"

#include "measure/BabyFigureView.h"
#include "measure/ScoreCount.h"
#include "platform/kit/InkLayer.h"
#include "platform/kit/Label.h"
#include "platform/kit/PixelBlend.h"
#include "platform/kit/RoundProgressView.h"
#include "platform/kit/SiblingOrder.h"
#include "ui/AppFont.h"
#include "ui/ThemeColor.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QRegion>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

int& ringMilliseconds()
{
    static int ms = 2000;
    return ms;
}

const QColor kRingColours[3] = {QColor(104, 196, 240), QColor(237, 200, 85), QColor(212, 103, 149)};

} // namespace

void ResultCircleView::setRingAnimationMilliseconds(int milliseconds)
{
    ringMilliseconds() = milliseconds;
}

ResultCircleView::ResultCircleView(bool fourInch, QWidget* parent)
    : QWidget(parent),
      m_fourInch(fourInch),
      m_circleTop(fourInch ? 0.05 * 568 : 0.03 * 480),
      m_bigCircle(fourInch ? 193 : 165),
      m_smallCircle(fourInch ? 126 : 107),
      m_everyCircleWidth(fourInch ? 28 : 24),
      m_lineWidth(fourInch ? 12 : 10)
{
    setObjectName(QStringLiteral("resultCircleView"));
    setGeometry(0, 0, 320, int(std::ceil(m_circleTop + m_bigCircle)) + 2);
    followGround();
    for (int i = 0; i < 3; ++i) {
        auto* ring = new RoundProgressView(this);
        ring->setTintColor(kRingColours[i]);
        ring->setTrackTintColor(Qt::transparent);
        ring->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_rings[i] = ring;
    }
    // The rings grow together: one animation runs from nothing to the whole, and each ring takes
    // its share of it.
    m_growth = new QVariantAnimation(this);
    m_growth->setStartValue(0.0);
    m_growth->setEndValue(1.0);
    connect(m_growth, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const qreal grown = value.toReal();
        for (size_t i = 0; i < m_rings.size(); ++i)
            m_rings[i]->setProgress(m_growthTargets[i] * grown);
    });
    // Growing rings change at every frame in small pieces, which they repaint themselves.
    connect(m_growth, &QAbstractAnimation::stateChanged, this, &ResultCircleView::followRingsAtRest);
    followRingsAtRest();
    const QColor theme = ThemeColor::gloablTextColor();
    auto label = [this, &theme](const char* name, int width) {
        auto* l = new Label(this);
        l->setObjectName(QString::fromLatin1(name));
        l->resize(width, 50);
        QPalette palette = l->palette();
        palette.setColor(QPalette::WindowText, theme);
        l->setPalette(palette);
        l->installEventFilter(this);
        l->hide();
        return l;
    };
    m_left = label("leftScoreLabel", int(m_smallCircle));
    m_right = label("rightScoreLabel", int(m_smallCircle / 2));
    m_noScore = new Label(QStringLiteral("暂无评分"), this);
    m_noScore->setObjectName(QStringLiteral("noScoreView"));
    m_noScore->setAlignment(Qt::AlignCenter);
    m_noScore->setFont(AppFont::font(16));
    m_noScore->setGeometry(117, int(m_circleTop + (m_bigCircle - 52) / 2), 86, 52);
    m_noScore->hide();
    m_babyFigure = new BabyFigureView(fourInch, this);
    m_babyFigure->hide();
    m_countTimer = new QTimer(this);
    m_countTimer->setInterval(ScoreCount::intervalMs);
    connect(m_countTimer, &QTimer::timeout, this, &ResultCircleView::tick);
}

// A growth still running ends as its animation goes with the view's children, after the rings.
ResultCircleView::~ResultCircleView()
{
    disconnect(m_growth, nullptr, this, nullptr);
}

void ResultCircleView::showBabyWeighing(bool weighing)
{
    if (weighing) {
        m_left->hide();
        m_right->hide();
        m_noScore->hide();
        m_babyFigure->show();
        m_babyFigure->raise();
        m_babyFigure->setShaking(true);
        return;
    }
    m_babyFigure->setShaking(false);
    showFigure(m_figure, false);
}

qreal ResultCircleView::ringProgress(int ring) const
{
    return m_ringShown.at(size_t(ring)) ? m_rings.at(size_t(ring))->progress() : 0;
}

bool ResultCircleView::counting() const
{
    return m_countTimer->isActive();
}

void ResultCircleView::placeRings(bool animated)
{
    const QPointF centre(160, m_circleTop + m_bigCircle / 2);
    for (int i = 0; i < 3; ++i) {
        double side, width;
        if (animated) {
            // Bands of one line width that touch, from the small circle outwards.
            const double radius = (m_smallCircle + m_lineWidth) / 2 + i * m_lineWidth;
            width = m_lineWidth;
            side = 2 * radius + width;
        } else {
            const double sides[3] = {m_smallCircle + m_everyCircleWidth, m_smallCircle + 2 * m_everyCircleWidth - 5,
                                     m_smallCircle + 3 * m_everyCircleWidth - 10};
            side = sides[i];
            width = m_everyCircleWidth;
        }
        m_rings[i]->setLineWidth(width);
        m_rings[i]->setGeometry(QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side).toRect());
    }
}

void ResultCircleView::showStill(const Values& v)
{
    stopCounting();
    m_growth->stop();
    placeRings(false);
    const double values[3] = {v.weightScore, v.water, v.fatRateScore};
    for (int i = 0; i < 3; ++i) {
        m_ringShown[size_t(i)] = !v.baby;
        // Whole slices of a hundred.
        m_rings[i]->setProgress(std::floor(values[i]) / 100);
    }
    followRingsAtRest();
    showFigure(v.baby ? ScoreFigure::forBaby(v.babyWeight)
                      : ScoreFigure::forScores(v.bmiScore, v.weightScore, v.fatRateScore),
               false);
}

void ResultCircleView::showAnimated(const Values& v)
{
    placeRings(true);
    const double values[3] = {v.weightScore, v.water, v.fatRateScore};
    m_growth->stop();
    for (int i = 0; i < 3; ++i) {
        m_ringShown[size_t(i)] = !v.baby;
        if (v.baby)
            continue;
        m_growthTargets[size_t(i)] = values[i] / 100;
        m_rings[i]->setProgress(ringMilliseconds() == 0 ? values[i] / 100 : 0);
    }
    followRingsAtRest();
    if (!v.baby && ringMilliseconds() != 0) {
        m_growth->setDuration(ringMilliseconds());
        m_growth->start();
    }
    showFigure(v.baby ? ScoreFigure::forBaby(v.babyWeight)
                      : ScoreFigure::forScores(v.bmiScore, v.weightScore, v.fatRateScore),
               true);
}

void ResultCircleView::showFigure(const ScoreFigure& f, bool count)
{
    m_figure = f;
    const double centreY = m_circleTop + m_bigCircle / 2;
    m_left->setFont(AppFont::font(f.leftFontSize(m_fourInch)));
    m_right->setFont(AppFont::font(f.rightFontSize(m_fourInch)));
    m_left->move((f.leftCentre(centreY) - QPointF(m_left->width() / 2.0, 25)).toPoint());
    m_right->move((f.rightCentre(centreY) - QPointF(m_right->width() / 2.0, 25)).toPoint());
    alignWholePart(false);
    m_right->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const bool labels = f.labelsShown();
    m_noScore->setVisible(f.middle == ScoreFigure::Middle::NoScore);
    m_babyFigure->setVisible(f.middle == ScoreFigure::Middle::BabyWithoutWeight);
    m_left->setVisible(labels);
    m_right->setVisible(labels);
    m_left->setText(labels ? f.left : QString());
    m_right->setText(labels ? f.right : QString());
    if (!labels)
        return;
    SiblingOrder::raiseTogether({m_left, m_right});
    // A newer weighing's count replaces one still under way: it must end on its own score. The
    // same score shown again goes on counting.
    const bool countingToIt = m_count && m_countTimer->isActive() && m_count->endsOn(f.left, f.right);
    if (count && !countingToIt) {
        m_count = std::make_unique<ScoreCount>(f.left, f.right);
        m_countTimer->start();
    }
}

void ResultCircleView::tick()
{
    if (!m_count)
        return stopCounting();
    const bool more = m_count->tick();
    // A figure of fewer digits than the final one ("4." on the way to "85.") ends where the final
    // one will, next to the decimals, instead of leaving a gap before them.
    alignWholePart(more && m_count->leftText().size() < m_figure.left.size());
    m_left->setText(m_count->leftText());
    m_right->setText(m_count->rightText());
    if (!more)
        stopCounting();
}

void ResultCircleView::alignWholePart(bool toTheFinalEnd)
{
    const int finalWidth = toTheFinalEnd ? m_left->fontMetrics().horizontalAdvance(m_figure.left) : 0;
    m_left->setContentsMargins(0, 0, toTheFinalEnd ? std::max(0, m_left->width() - finalWidth) : 0, 0);
    m_left->setAlignment((toTheFinalEnd ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

void ResultCircleView::stopCounting()
{
    m_countTimer->stop();
    m_count.reset();
}

bool ResultCircleView::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == m_left || watched == m_right) && event->type() == QEvent::MouseButtonRelease)
        emit scoreTapped();
    return QWidget::eventFilter(watched, event);
}

void ResultCircleView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        followGround();
    QWidget::changeEvent(event);
}

// The screen's ground shows through the view around the circle. Where that ground is the solid
// colour of the view's palette, the view fills it itself and copies the circle blended on it as
// opaque pixels: blending the circle's pixels at every paint cost twice as much as copying them,
// and the screen's ground beneath the view is not drawn at all.
void ResultCircleView::followGround()
{
    const QBrush ground = palette().brush(QPalette::Window);
    setAttribute(Qt::WA_OpaquePaintEvent, ground.style() == Qt::SolidPattern && ground.isOpaque());
    followRingsAtRest();
    update();
}

// At rest on a solid ground, the view draws its rings with the circle into one opaque picture
// and copies it: the circle is drawn again under every sign and text shown over it, and blending
// three ring pictures of the circle's size at each of those paints cost more than the rest of
// the view's drawing together.
bool ResultCircleView::drawsRings() const
{
    return testAttribute(Qt::WA_OpaquePaintEvent) && (!m_growth || m_growth->state() != QAbstractAnimation::Running);
}

// Rings the view draws are hidden views, so the window does not paint them one by one; what the
// view shows of them is repainted by the view itself when it differs from what it drew.
void ResultCircleView::followRingsAtRest()
{
    if (!m_rings[0])
        return;
    const bool here = drawsRings();
    for (size_t i = 0; i < m_rings.size(); ++i) {
        m_rings[i]->setDrawnByParent(here);
        m_rings[i]->setVisible(m_ringShown[i] && !here);
    }
    if (!here)
        return;
    const std::array<RingLook, 3> looks = ringLooks();
    if (looks == m_ringsPainted)
        return;
    QRect changed;
    for (size_t i = 0; i < looks.size(); ++i) {
        if (looks[i].shown)
            changed |= looks[i].geometry;
        if (m_ringsPainted[i].shown)
            changed |= m_ringsPainted[i].geometry;
    }
    // Until painted, the rings on screen are those asked for now.
    m_ringsPainted = looks;
    update(changed);
}

bool ResultCircleView::RingLook::operator==(const RingLook& o) const
{
    return shown == o.shown && geometry == o.geometry && progress == o.progress && lineWidth == o.lineWidth
           && borderWidth == o.borderWidth && tint == o.tint && track == o.track;
}

std::array<ResultCircleView::RingLook, 3> ResultCircleView::ringLooks() const
{
    std::array<RingLook, 3> looks{};
    for (size_t i = 0; i < m_rings.size(); ++i) {
        const RoundProgressView* ring = m_rings[i];
        if (!m_ringShown[i])
            continue;
        looks[i] = {true,
                    ring->geometry(),
                    ring->progress(),
                    ring->lineWidth(),
                    ring->borderWidth(),
                    ring->tintColor().rgba(),
                    ring->trackTintColor().rgba()};
    }
    return looks;
}

bool ResultCircleView::ringsDrawAnything() const
{
    for (size_t i = 0; i < m_rings.size(); ++i)
        if (m_ringShown[i] && m_rings[i]->drawsAnything())
            return true;
    return false;
}

// Each shown ring over what is painted already, in the order the rings lie, as each would paint
// itself: within its own frame.
void ResultCircleView::drawRings(QPainter& painter) const
{
    for (size_t i = 0; i < m_rings.size(); ++i) {
        if (!m_ringShown[i])
            continue;
        RoundProgressView* ring = m_rings[i];
        painter.save();
        painter.translate(ring->pos());
        painter.setClipRect(ring->rect(), Qt::IntersectClip);
        ring->drawRing(painter);
        painter.restore();
    }
}

const QImage& ResultCircleView::ringsOnGround(qreal ratio)
{
    const QRgb ground = palette().color(QPalette::Window).rgba();
    const std::array<RingLook, 3> looks = ringLooks();
    if (m_ringsOnGround.isNull() || m_ringsOnGround.devicePixelRatio() != ratio || m_ringsGround != ground
        || m_ringsDrawn != looks) {
        const QImage& circle = circleOnGround(ratio);
        // The circle's frame and every shown ring's: the outer rings reach past the circle.
        QRect area(m_circleOrigin, circle.deviceIndependentSize().toSize());
        for (const RingLook& look : looks)
            if (look.shown)
                area |= look.geometry;
        area &= rect();
        QImage picture(area.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(ratio);
        QPainter painter(&picture);
        painter.translate(-area.topLeft());
        painter.fillRect(area, QColor::fromRgba(ground));
        painter.drawImage(m_circleOrigin, circle);
        drawRings(painter);
        painter.end();
        // Opaque throughout: copied as it is, as the circle's own picture is.
        picture.reinterpretAsFormat(QImage::Format_RGB32);
        m_ringsOnGround = picture;
        m_ringsOrigin = area.topLeft();
        m_ringsDrawn = looks;
        m_ringsGround = ground;
    }
    return m_ringsOnGround;
}

const QImage& ResultCircleView::circleImage(qreal ratio)
{
    // The circle never changes while the rings and the score do: it is drawn once and copied
    // after, as the antialiased rim costs more than the rest of the screen together.
    if (m_circleImage.isNull() || m_circleImage.devicePixelRatio() != ratio) {
        const QRectF circle(160 - m_bigCircle / 2, m_circleTop, m_bigCircle, m_bigCircle);
        // On whole pixels, so the copy has the edges a direct drawing would have.
        const QPoint origin(int(std::floor(circle.left())), int(std::floor(circle.top())));
        const QSize points(int(std::ceil(circle.right())) - origin.x() + 1, int(std::ceil(circle.bottom())) - origin.y() + 1);
        m_circleImage = QImage(points * ratio, QImage::Format_ARGB32_Premultiplied);
        m_circleImage.setDevicePixelRatio(ratio);
        m_circleOrigin = origin;
        m_circleImage.fill(Qt::transparent);
        QPainter image(&m_circleImage);
        image.setRenderHint(QPainter::Antialiasing);
        image.translate(-origin);
        drawCircle(image, circle);
    }
    return m_circleImage;
}

const QImage& ResultCircleView::circleOnGround(qreal ratio)
{
    const QRgb ground = palette().color(QPalette::Window).rgba();
    if (m_circleOnGround.isNull() || m_circleOnGround.devicePixelRatio() != ratio || m_groundColour != ground) {
        // The circle's own picture, with the ground put behind it where it is clear: the same
        // pixels as the circle blended onto the ground, in the one picture. Every pixel is then
        // opaque, so the premultiplied bytes already are those without alpha, which the painter
        // copies as they are. Filled in place here: the painter would split a fill behind a
        // picture this tall over worker threads.
        circleImage(ratio);
        m_circleOnGround = std::exchange(m_circleImage, QImage());
        PixelBlend::fillUnder(m_circleOnGround, PixelBlend::painterPixelOf(QColor::fromRgba(ground)));
        m_circleOnGround.reinterpretAsFormat(QImage::Format_RGB32);
        m_groundColour = ground;
    }
    return m_circleOnGround;
}

void ResultCircleView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const qreal ratio = painter.device()->devicePixelRatioF();
    if (testAttribute(Qt::WA_OpaquePaintEvent)) {
        const QColor ground = palette().color(QPalette::Window);
        // The kept pictures are opaque: moved by whole pixels onto plain 32-bit pixels, one covers
        // its frame exactly and only the ground around it is filled.
        const bool copies = InkLayer::copiesExactly(painter);
        const auto drawOnGround = [&](const QPoint& origin, const QImage& picture) {
            if (copies) {
                for (const QRect& around : QRegion(rect()).subtracted(QRect(origin, picture.deviceIndependentSize().toSize())))
                    painter.fillRect(around, ground);
            } else {
                painter.fillRect(rect(), ground);
            }
            painter.drawImage(origin, picture);
        };
        const bool ringsHere = m_rings[0]->isDrawnByParent();
        if (ringsHere)
            m_ringsPainted = ringLooks();
        // The kept picture has the pixels of drawing its parts here only where the painter moves
        // whole pixels onto plain 32-bit pixels.
        // Rings with nothing to show yet (a screen opened before its first weighing) need no
        // second picture of the circle.
        if (ringsHere && !ringsDrawAnything()) {
            m_ringsOnGround = QImage();
            drawOnGround(m_circleOrigin, circleOnGround(ratio));
            return;
        }
        if (ringsHere && copies) {
            const QImage& picture = ringsOnGround(ratio);
            drawOnGround(m_ringsOrigin, picture);
            return;
        }
        drawOnGround(m_circleOrigin, circleOnGround(ratio));
        if (ringsHere)
            drawRings(painter);
        return;
    }
    m_circleOnGround = QImage();
    m_ringsOnGround = QImage();
    const QImage& circle = circleImage(ratio);
    painter.drawImage(m_circleOrigin, circle);
}

void ResultCircleView::drawCircle(QPainter& painter, const QRectF& circle) const
{
    // The big circle: a pale disc with a thin rim around the rings.
    painter.setPen(QPen(QColor(225, 225, 225), 2));
    painter.setBrush(QColor(246, 246, 246));
    painter.drawEllipse(circle.adjusted(1, 1, -1, -1));
    painter.setBrush(Qt::white);
    painter.setPen(Qt::NoPen);
    const double inner = m_smallCircle;
    painter.drawEllipse(QRectF(160 - inner / 2, m_circleTop + (m_bigCircle - inner) / 2, inner, inner));
}
