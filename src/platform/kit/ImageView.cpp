#include "platform/kit/ImageView.h"

#include "platform/kit/ContentModeLayout.h"
#include "platform/kit/PixelBlend.h"

#include <QAbstractAnimation>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include <utility>

ImageView::ImageView(QWidget* parent) : QWidget(parent)
{
    // Like the phone's image views, taps pass through unless a screen turns them on.
    setUserInteractionEnabled(false);
}

ImageView::ImageView(const QImage& image, QWidget* parent) : ImageView(parent)
{
    setImage(image);
    if (!image.isNull())
        resize(image.deviceIndependentSize().toSize());
}

QImage ImageView::image() const
{
    if (m_decode)
        m_image = std::exchange(m_decode, nullptr)();
    return m_image;
}

void ImageView::setImage(const QImage& image)
{
    // Screens set the picture they show again at every refresh; that is no reason to repaint.
    if (!m_decode && image.cacheKey() == m_image.cacheKey())
        return;
    m_decode = nullptr;
    m_image = image;
    update();
}

void ImageView::setDeferredImage(std::function<QImage()> decode)
{
    m_image = QImage();
    m_decode = std::move(decode);
    update();
}

void ImageView::setLayerContents(const QImage& image)
{
    m_layerContents = image;
    update();
}

void ImageView::setContentMode(ContentMode mode)
{
    m_contentMode = mode;
    update();
}

void ImageView::setBackgroundColor(const QColor& color)
{
    m_background = color;
    update();
}

void ImageView::setCornerRadius(qreal radius)
{
    m_cornerRadius = radius;
    update();
}

void ImageView::setMasksToBounds(bool masks)
{
    m_masksToBounds = masks;
    update();
}

void ImageView::setBorderWidth(qreal width)
{
    m_borderWidth = width;
    update();
}

void ImageView::setBorderColor(const QColor& color)
{
    m_borderColor = color;
    update();
}

bool ImageView::isUserInteractionEnabled() const
{
    return !testAttribute(Qt::WA_TransparentForMouseEvents);
}

void ImageView::setUserInteractionEnabled(bool enabled)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
}

void ImageView::setRotation(qreal degrees)
{
    const qreal turned = std::fmod(degrees, 360.0);
    const qreal shown = turned < 0 ? turned + 360.0 : turned;
    if (shown == m_rotation)
        return;
    if (!isVisible()) {
        m_rotation = shown;
        update();
        return;
    }
    const QRect before = turnedCover();
    m_rotation = shown;
    update(before.united(turnedCover()));
}

QRect ImageView::turnedCover()
{
    const QImage picture = image();
    const QImage& shown = picture.isNull() ? m_layerContents : picture;
    const qreal pixelRatio = devicePixelRatioF();
    return turnedPicture(shown).coveredBy(m_rotation, (QSizeF(size()) * pixelRatio).toSize(), pixelRatio,
                                          [this, &shown](QPainter& painter) { drawUpright(painter, shown); });
}

namespace {

// The view takes the animation or time line, keeps it and starts it.
template <typename Running>
void adopt(QWidget* view, QList<QPointer<Running>>& kept, Running* running)
{
    if (!running)
        return;
    running->setParent(view);
    kept.append(running);
    running->start();
}

template <typename Running>
void stopAndLetGo(QList<QPointer<Running>>& kept)
{
    for (const auto& running : std::exchange(kept, {}))
        if (running) {
            running->stop();
            running->deleteLater();
        }
}

template <typename Running>
QList<Running*> stillThere(const QList<QPointer<Running>>& kept)
{
    QList<Running*> list;
    for (const auto& running : kept)
        if (running)
            list.append(running);
    return list;
}

} // namespace

void ImageView::addAnimation(QAbstractAnimation* animation) { adopt(this, m_animations, animation); }
void ImageView::addAnimation(QTimeLine* timeLine) { adopt(this, m_timeLines, timeLine); }

void ImageView::removeAllAnimations()
{
    stopAndLetGo(m_animations);
    stopAndLetGo(m_timeLines);
    setRotation(0);
    m_turned.clear();
}

QList<QTimeLine*> ImageView::timeLines() const { return stillThere(m_timeLines); }
QList<QAbstractAnimation*> ImageView::animations() const { return stillThere(m_animations); }

void ImageView::setImageWithURL(const QUrl& url, const QImage& placeholder, ImageDownloader::Options options,
                                LoadCompletion completion)
{
    m_url = url;
    const int generation = ++m_loadGeneration;
    setImage(placeholder);
    QPointer<ImageView> self(this);
    // A view given its frame gets the picture at that size; one not yet laid out, or one whose
    // picture is kept beyond it, at the screen's.
    const QSize shown = testAttribute(Qt::WA_Resized) && !(options & ImageDownloader::AtScreenSize)
                            ? (QSizeF(size()) * devicePixelRatioF()).toSize()
                            : QSize();
    ImageDownloader::shared()->load(url, options, this,
                                    [self, generation, completion](const QImage& image, const QString& error) {
                                        if (!self || generation != self->m_loadGeneration)
                                            return;
                                        if (!image.isNull())
                                            self->setImage(image);
                                        if (completion)
                                            completion(image, error);
                                    },
                                    shown);
}

bool ImageView::Composition::operator==(const Composition& o) const
{
    return picture == o.picture && size == o.size && pixelRatio == o.pixelRatio && contentMode == o.contentMode
           && background == o.background && cornerRadius == o.cornerRadius && masksToBounds == o.masksToBounds
           && borderWidth == o.borderWidth && borderColor == o.borderColor;
}

void ImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QImage picture = image();
    const QImage& shown = picture.isNull() ? m_layerContents : picture;
    const bool roundedPicture = m_cornerRadius > 0 && m_masksToBounds && !shown.isNull();
    const bool roundedBackground = m_cornerRadius > 0 && m_background.alpha() != 0;
    const bool costlyEdges = roundedPicture || roundedBackground || m_borderWidth > 0;
    if (costlyEdges && m_rotation == 0 && painter.transform().type() <= QTransform::TxTranslate) {
        painter.drawImage(QPointF(0, 0), composedLayers(shown));
        return;
    }
    m_composed = QImage();
    if (m_rotation != 0 && painter.transform().type() <= QTransform::TxTranslate) {
        const qreal pixelRatio = devicePixelRatioF();
        turnedPicture(shown).draw(painter, m_rotation, (QSizeF(size()) * pixelRatio).toSize(), pixelRatio,
                                  [this, &shown](QPainter& upright) { drawUpright(upright, shown); });
        return;
    }
    drawLayers(painter, shown);
}

ImageView::Composition ImageView::compositionOf(const QImage& shown) const
{
    return {shown.cacheKey(), size(),          devicePixelRatioF(), m_contentMode,       m_background.rgba(),
            m_cornerRadius,   m_masksToBounds, m_borderWidth,       m_borderColor.rgba()};
}

TurnedPicture& ImageView::turnedPicture(const QImage& shown)
{
    const Composition wanted = compositionOf(shown);
    if (!(m_turnedFrom == wanted)) {
        m_turned.clear();
        m_turnedFrom = wanted;
    }
    return m_turned;
}

void ImageView::drawUpright(QPainter& painter, const QImage& shown)
{
    const qreal turned = std::exchange(m_rotation, 0);
    drawLayers(painter, shown);
    m_rotation = turned;
}

const QImage& ImageView::composedLayers(const QImage& shown)
{
    const qreal pixelRatio = devicePixelRatioF();
    const Composition wanted = compositionOf(shown);
    if (m_composed.isNull() || !(m_composedFrom == wanted)) {
        QImage layers = layersBlendedHere(shown, pixelRatio);
        if (layers.isNull()) {
            // Drawn as at a first paint.
            m_picture.clear();
            layers = QImage((QSizeF(size()) * pixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
            layers.setDevicePixelRatio(pixelRatio);
            layers.fill(Qt::transparent);
            QPainter painter(&layers);
            drawLayers(painter, shown);
        }
        m_composed = layers;
        m_composedFrom = wanted;
        // The composition holds the scaled picture now.
        m_picture.clear();
    }
    return m_composed;
}

QPainterPath ImageView::roundedBounds() const
{
    QPainterPath path;
    path.addRoundedRect(rect(), m_cornerRadius, m_cornerRadius);
    return path;
}

// The pixels drawLayers draws, with the blends the painter would split over worker threads for
// a tall view done here: the round background and the clipped picture at the round's coverage,
// the border at its stroke's. Null where the painter's pixels differ from those: a picture
// smoothed onto pixels its edges cover in part, or a border a pixel wide or less (drawn as a
// hairline, whose joins are blended twice).
QImage ImageView::layersBlendedHere(const QImage& shown, qreal pixelRatio)
{
    if (m_borderWidth > 0 && m_borderWidth * pixelRatio <= 1)
        return {};
    const QSize pixels = (QSizeF(size()) * pixelRatio).toSize();
    const QRectF bounds = rect();
    const QPainterPath round = roundedBounds();
    QImage layers(pixels, QImage::Format_ARGB32_Premultiplied);
    layers.setDevicePixelRatio(pixelRatio);
    layers.fill(Qt::transparent);
    if (!shown.isNull()) {
        QPainter painter(&layers);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool copied = m_picture.draw(painter, ContentModeLayout::rectFor(m_contentMode, shown.deviceIndependentSize(), bounds), shown);
        painter.end();
        if (!copied)
            return {};
        if (m_masksToBounds)
            PixelBlend::clip(layers, PixelBlend::coverageOf(pixels, pixelRatio, [&](QPainter& p) { p.fillPath(round, Qt::white); }));
    }
    if (m_background.alpha() != 0) {
        const QImage covered = PixelBlend::coverageOf(pixels, pixelRatio, [&](QPainter& p) {
            if (m_cornerRadius > 0)
                p.fillPath(round, Qt::white);
            else
                p.fillRect(bounds, Qt::white);
        });
        PixelBlend::fillUnder(layers, covered, PixelBlend::painterPixelOf(m_background));
    }
    if (m_borderWidth > 0) {
        const qreal inset = m_borderWidth / 2;
        const qreal radius = qMax<qreal>(0, m_cornerRadius - inset);
        const QImage stroke = PixelBlend::coverageOf(pixels, pixelRatio, [&](QPainter& p) {
            p.setPen(QPen(Qt::white, m_borderWidth));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(bounds.adjusted(inset, inset, -inset, -inset), radius, radius);
        });
        PixelBlend::fillOver(layers, stroke, PixelBlend::painterPixelOf(m_borderColor));
    }
    return layers;
}

void ImageView::drawLayers(QPainter& painter, const QImage& shown)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    if (m_rotation != 0) {
        painter.translate(bounds.center());
        painter.rotate(m_rotation);
        painter.translate(-bounds.center());
    }
    // A clear background adds nothing; a square one is a plain rectangle fill, while a path fill
    // of a tall view goes span by span, on worker threads.
    if (m_background.alpha() != 0) {
        if (m_cornerRadius > 0 || m_rotation != 0)
            painter.fillPath(roundedBounds(), m_background);
        else
            painter.fillRect(bounds, m_background);
    }

    if (!shown.isNull()) {
        const QRectF target = ContentModeLayout::rectFor(m_contentMode, shown.deviceIndependentSize(), bounds);
        if (m_masksToBounds) {
            painter.save();
            painter.setClipPath(roundedBounds());
            m_picture.draw(painter, target, shown);
            painter.restore();
        } else {
            m_picture.draw(painter, target, shown);
        }
    }
    if (m_borderWidth > 0) {
        const qreal inset = m_borderWidth / 2;
        QPen pen(m_borderColor, m_borderWidth);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(bounds.adjusted(inset, inset, -inset, -inset), qMax<qreal>(0, m_cornerRadius - inset),
                                qMax<qreal>(0, m_cornerRadius - inset));
    }
}
