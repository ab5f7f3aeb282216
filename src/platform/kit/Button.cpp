#include "platform/kit/Button.h"

#include "platform/kit/ContentModeLayout.h"
#include "platform/kit/StyleTokens.h"

#include <QFontMetricsF>
#include <QtMath>
#include <QPainter>

Button::Button(QWidget* parent) : QAbstractButton(parent)
{
    m_titleColors.insert(State::Normal, Qt::white);
    connect(this, &QAbstractButton::pressed, this, [this] { setHighlighted(true); });
    connect(this, &QAbstractButton::released, this, [this] { setHighlighted(false); });
}

void Button::setTitle(const QString& title, State state)
{
    m_titles.insert(state, title);
    if (state == State::Normal)
        QAbstractButton::setText(title);
    update();
}

QString Button::title(State state) const { return m_titles.value(state); }

void Button::setTitleColor(const QColor& color, State state)
{
    m_titleColors.insert(state, color);
    update();
}

QColor Button::titleColor(State state) const { return m_titleColors.value(state); }

void Button::setTitleColorFollowsTint(bool follows)
{
    if (follows && !m_titleFollowsTint)
        StyleTokens::repaintOnTintChange(this);
    else if (!follows && m_titleFollowsTint)
        disconnect(StyleTokens::instance(), &StyleTokens::tintChanged, this, nullptr);
    m_titleFollowsTint = follows;
    update();
}

QColor Button::currentTitleColor() const
{
    const State state = currentState();
    if (state != State::Normal && m_titleColors.value(state).isValid())
        return m_titleColors.value(state);
    if (!m_titleFollowsTint)
        return m_titleColors.value(State::Normal);
    QColor tint = StyleTokens::tintColor();
    if (state == State::Highlighted || state == State::Disabled)
        tint.setAlpha(90);
    return tint;
}

void Button::setImage(const QImage& image, State state)
{
    m_imageMakers.remove(state);
    m_images.insert(state, image);
    update();
}

QImage Button::image(State state) const { return stateImage(m_images, m_imageMakers, state); }

void Button::setBackgroundImage(const QImage& image, State state)
{
    m_backgroundMakers.remove(state);
    m_backgrounds.insert(state, image);
    update();
}

QImage Button::backgroundImage(State state) const { return stateImage(m_backgrounds, m_backgroundMakers, state); }

void Button::setDeferredImage(std::function<QImage()> make, State state)
{
    m_images.remove(state);
    m_imageMakers.insert(state, std::move(make));
    update();
}

void Button::setDeferredBackgroundImage(std::function<QImage()> make, State state)
{
    m_backgrounds.remove(state);
    m_backgroundMakers.insert(state, std::move(make));
    update();
}

QImage Button::stateImage(QHash<State, QImage>& images, PictureMakers& makers, State state)
{
    const auto maker = makers.find(state);
    if (maker != makers.end()) {
        const std::function<QImage()> make = std::move(*maker);
        makers.erase(maker);
        images.insert(state, make ? make() : QImage());
    }
    return images.value(state);
}

Button::State Button::currentState() const
{
    if (!isEnabled())
        return State::Disabled;
    if (m_highlighted)
        return State::Highlighted;
    if (m_selected)
        return State::Selected;
    return State::Normal;
}

QString Button::currentTitle() const
{
    return m_titles.contains(currentState()) ? m_titles.value(currentState()) : m_titles.value(State::Normal);
}

QString Button::shownTitle() const
{
    const QString text = currentTitle();
    if (m_titleLines != 1 || text.isEmpty())
        return text;
    const QRectF room = titleRectForContentRect(rect()) & QRectF(rect());
    const QFontMetricsF metrics(m_titleFont);
    return metrics.horizontalAdvance(text) <= room.width() ? text : metrics.elidedText(text, Qt::ElideRight, room.width());
}

QImage Button::currentImage() const
{
    const QImage image = this->image(currentState());
    return image.isNull() ? this->image(State::Normal) : image;
}

QImage Button::currentBackgroundImage() const
{
    const QImage image = backgroundImage(currentState());
    return image.isNull() ? backgroundImage(State::Normal) : image;
}

void Button::setTitleFont(const QFont& font)
{
    m_titleFont = font;
    update();
}

void Button::setTitleAlignment(Qt::Alignment alignment)
{
    m_titleAlignment = alignment;
    update();
}

void Button::setTitleNumberOfLines(int lines)
{
    m_titleLines = lines;
    update();
}

void Button::setImageContentMode(ImageView::ContentMode mode)
{
    m_imageMode = mode;
    update();
}

QColor Button::backgroundColor(State state) const
{
    return state == State::Normal ? m_box.background : m_stateBackgrounds.value(state);
}

void Button::setBackgroundColor(const QColor& color, State state)
{
    if (state == State::Normal)
        m_box.background = color;
    else
        m_stateBackgrounds.insert(state, color);
    update();
}

QColor Button::currentBackgroundColor() const
{
    return m_stateBackgrounds.value(currentState(), m_box.background);
}

void Button::setBorderWidth(qreal width)
{
    m_box.borderWidth = width;
    update();
}

void Button::setBorderColor(const QColor& color)
{
    m_box.borderColor = color;
    update();
}

void Button::setCornerRadius(qreal radius)
{
    m_box.cornerRadius = radius;
    update();
}

void Button::touchCancelled()
{
    setDown(false);
    setHighlighted(false);
}

void Button::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    update();
}

void Button::setSelectedState(bool selected)
{
    m_selected = selected;
    update();
}

int Button::titleFlags() const
{
    return int(m_titleAlignment) | (m_titleLines == 1 ? Qt::TextSingleLine : Qt::TextWordWrap);
}

QSizeF Button::titleSize(qreal maxWidth) const
{
    const QString text = currentTitle();
    if (text.isEmpty())
        return QSizeF();
    QFontMetricsF metrics(m_titleFont);
    return metrics.boundingRect(QRectF(0, 0, qMax<qreal>(1, maxWidth), 10000), titleFlags(), text).size();
}

// By default the picture and the title sit side by side, centred together.
QRectF Button::imageRectForContentRect(const QRectF& contentRect) const
{
    const QSizeF imageSize = currentImage().isNull() ? QSizeF() : currentImage().deviceIndependentSize();
    const QSizeF text = titleSize(contentRect.width() - imageSize.width());
    const qreal total = imageSize.width() + text.width();
    const qreal x = contentRect.left() + (contentRect.width() - total) / 2;
    return QRectF(x, contentRect.top() + (contentRect.height() - imageSize.height()) / 2, imageSize.width(),
                  imageSize.height());
}

QRectF Button::titleRectForContentRect(const QRectF& contentRect) const
{
    const QSizeF imageSize = currentImage().isNull() ? QSizeF() : currentImage().deviceIndependentSize();
    const QSizeF text = titleSize(contentRect.width() - imageSize.width());
    if (imageSize.isEmpty())
        return contentRect;
    const qreal total = imageSize.width() + text.width();
    const qreal x = contentRect.left() + (contentRect.width() - total) / 2 + imageSize.width();
    return QRectF(x, contentRect.top(), text.width(), contentRect.height());
}

QSize Button::sizeHint() const
{
    const QSizeF imageSize = currentImage().isNull() ? QSizeF() : currentImage().deviceIndependentSize();
    const QSizeF text = titleSize(10000);
    return QSize(qCeil(imageSize.width() + text.width()), qCeil(qMax(imageSize.height(), text.height())));
}

void Button::paintEvent(QPaintEvent*)
{
    const QImage background = currentBackgroundImage();
    const QImage picture = currentImage();
    const QString text = currentTitle();
    const QColor fill = currentBackgroundColor();
    // A clear button laid over a picture to take its taps draws nothing.
    if (fill.alpha() == 0 && background.isNull() && picture.isNull() && text.isEmpty() && m_box.borderWidth <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF bounds = rect();
    // Most buttons are clear: a clear fill changes no pixel.
    m_box.fill(painter, bounds, fill);

    if (!background.isNull())
        m_shownBackground.draw(painter, bounds, background);

    if (!picture.isNull()) {
        const QRectF area = imageRectForContentRect(bounds);
        const QRectF target = ContentModeLayout::rectFor(m_imageMode, picture.deviceIndependentSize(), area);
        // A picture on whole pixels inside its area draws nothing the clip would cut away.
        const QTransform device = painter.deviceTransform();
        const bool insideArea = target.toRect() == target && area.toRect() == area && area.contains(target)
                                && device.type() <= QTransform::TxTranslate && device.dx() == qFloor(device.dx())
                                && device.dy() == qFloor(device.dy());
        if (insideArea) {
            m_shownImage.draw(painter, target, picture);
        } else {
            painter.save();
            painter.setClipRect(area);
            m_shownImage.draw(painter, target, picture);
            painter.restore();
        }
    }
    if (!text.isEmpty()) {
        painter.setPen(currentTitleColor());
        painter.setFont(m_titleFont);
        // A name someone chose may be wider than any button: it ends in "…" where the button ends.
        const QString shown = shownTitle();
        const QRectF room = titleRectForContentRect(bounds);
        painter.drawText(shown == text ? room : room & bounds, titleFlags(), shown);
    }
    const auto ownHighlight = [this] {
        return !image(State::Highlighted).isNull() || !backgroundImage(State::Highlighted).isNull();
    };
    if (m_highlighted && m_adjustsImage && (!picture.isNull() || !background.isNull()) && !ownHighlight())
        m_box.fill(painter, bounds, QColor(0, 0, 0, 80));
    m_box.drawBorder(painter, bounds);
}
