// The idle floor of a screen that waits with a turning picture: a bare Qt window of the app's
// size with one picture, the measuring tab's waiting arc at its place, turning a whole turn in
// 0.8 s with a new angle at every frame of the screen (up to 60 a second). Each frame repaints
// only where the picture covers before and after, drawn turned by QPainter from a copy made once
// at the window's pixels: the least a Qt program does for the turn. It stays until it is ended.
#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cmath>

namespace {

constexpr double kTurnMilliseconds = 800;

// The arc the measuring tab turns: a tenth more than a quarter of a circle, 4 points wide,
// drawn at twice the points.
QImage waitingArc(int side, const QColor& colour)
{
    QImage arc(QSize(side, side) * 2, QImage::Format_ARGB32_Premultiplied);
    arc.setDevicePixelRatio(2);
    arc.fill(Qt::transparent);
    QPainter painter(&arc);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(QRectF(3, 3, side - 6, side - 6), 90 * 16, -100 * 16);
    return arc;
}

class TurningPicture : public QWidget
{
public:
    TurningPicture(const QImage& picture, QWidget* parent) : QWidget(parent), m_picture(picture)
    {
        const qreal ratio = devicePixelRatioF();
        m_picture = picture.scaled(picture.deviceIndependentSize().toSize() * ratio, Qt::IgnoreAspectRatio,
                                   Qt::SmoothTransformation);
        m_picture.setDevicePixelRatio(ratio);
        m_upright = inkOf(m_picture);
        m_turning.start();
        const QScreen* screen = QGuiApplication::primaryScreen();
        const double rate = std::min(60.0, screen && screen->refreshRate() > 0 ? screen->refreshRate() : 60.0);
        m_frames.setTimerType(Qt::PreciseTimer);
        m_frames.setInterval(int(std::lround(1000 / rate)));
        connect(&m_frames, &QTimer::timeout, this, [this] {
            const QRect before = covered();
            m_degrees = turned() * 360;
            update(before.united(covered()));
        });
        m_frames.start();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setTransform(turning());
        painter.drawImage(QRectF(rect()), m_picture);
    }

private:
    double turned() const { return std::fmod(double(m_turning.elapsed()), kTurnMilliseconds) / kTurnMilliseconds; }
    QTransform turning() const
    {
        const QPointF centre = QRectF(rect()).center();
        return QTransform::fromTranslate(-centre.x(), -centre.y()) * QTransform().rotate(m_degrees)
               * QTransform::fromTranslate(centre.x(), centre.y());
    }
    // Where the turned arc lies: the bounds of its upright pixels turned, and the pixel
    // smoothing spreads to.
    QRect covered() const { return turning().mapRect(m_upright).toAlignedRect().adjusted(-1, -1, 1, 1); }
    static QRectF inkOf(const QImage& picture)
    {
        QRect ink;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (qAlpha(picture.pixel(x, y)) != 0)
                    ink |= QRect(x, y, 1, 1);
        const qreal ratio = picture.devicePixelRatio();
        return QRectF(ink.x() / ratio, ink.y() / ratio, ink.width() / ratio, ink.height() / ratio);
    }

    QImage m_picture;
    QRectF m_upright;
    double m_degrees = 0;
    QElapsedTimer m_turning;
    QTimer m_frames;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(320, 568);
    const double side = 193;
    auto* picture = new TurningPicture(waitingArc(int(side), QColor(0, 122, 255)), &window);
    picture->setGeometry(QRectF((320 - side) / 2, 0.05 * 568, side, side).toRect());
    window.show();
    return app.exec();
}
