#pragma once

#include "platform/kit/ImageDownloader.h"
#include "platform/kit/ScaledPicture.h"
#include "platform/kit/TurnedPicture.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QTimeLine>
#include <QUrl>
#include <QWidget>

#include <functional>

class QAbstractAnimation;
class QPainter;
class QPainterPath;

// Shows a picture in its frame, with the phone's content modes, rounded corners, a border and a
// rotation that animations drive. It can load its picture from an address through the shared
// image downloader.
class ImageView : public QWidget
{
    Q_OBJECT
public:
    enum class ContentMode { ScaleToFill, AspectFit, AspectFill, Center };

    explicit ImageView(QWidget* parent = nullptr);
    explicit ImageView(const QImage& image, QWidget* parent = nullptr);

    QImage image() const;
    void setImage(const QImage& image);
    // The picture comes from `decode`, run when the view is first painted or image() is asked:
    // a large picture off the screen costs no time and memory until it is shown.
    void setDeferredImage(std::function<QImage()> decode);
    // Drawn when no image is set, without becoming the image (a layer's contents).
    QImage layerContents() const { return m_layerContents; }
    void setLayerContents(const QImage& image);

    ContentMode contentMode() const { return m_contentMode; }
    void setContentMode(ContentMode mode);
    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor& color);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    bool masksToBounds() const { return m_masksToBounds; }
    void setMasksToBounds(bool masks);
    qreal borderWidth() const { return m_borderWidth; }
    void setBorderWidth(qreal width);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& color);
    bool isUserInteractionEnabled() const;
    void setUserInteractionEnabled(bool enabled);

    // Degrees, clockwise, about the centre. A turned view draws its layers once upright and keeps
    // them while it turns: each new angle draws that picture turned, and repaints only where it
    // covers anything at the angle before and the new one. Removing the animations turns it
    // back and lets the kept picture go.
    qreal rotation() const { return m_rotation; }
    void setRotation(qreal degrees);
    // The view owns the animations until they are removed. A time line ticks only as often as
    // its update interval asks, where an animation follows the screen's refresh.
    void addAnimation(QAbstractAnimation* animation);
    void addAnimation(QTimeLine* timeLine);
    void removeAllAnimations();
    QList<QAbstractAnimation*> animations() const;
    QList<QTimeLine*> timeLines() const;

    // Shows the placeholder, then the downloaded picture. A later call replaces an earlier load;
    // the completion gets the picture, or a null one with the reason.
    using LoadCompletion = std::function<void(const QImage& image, const QString& error)>;
    void setImageWithURL(const QUrl& url, const QImage& placeholder = QImage(),
                         ImageDownloader::Options options = ImageDownloader::None,
                         LoadCompletion completion = nullptr);
    QUrl imageURL() const { return m_url; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void drawLayers(QPainter& painter, const QImage& shown);
    // The layers as drawLayers draws them without a turn.
    void drawUpright(QPainter& painter, const QImage& shown);
    // Background, rounded picture and border drawn together once: clipping to a rounded path and
    // stroking a rounded border cost far more at every paint than copying their result.
    const QImage& composedLayers(const QImage& shown);
    // The kept upright picture, let go when what it was drawn from changed.
    TurnedPicture& turnedPicture(const QImage& shown);
    // Where the turn shown covers anything.
    QRect turnedCover();
    QImage layersBlendedHere(const QImage& shown, qreal pixelRatio);
    QPainterPath roundedBounds() const;

    mutable QImage m_image;
    mutable std::function<QImage()> m_decode;
    ScaledPicture m_picture;
    struct Composition {
        qint64 picture = 0;
        QSize size;
        qreal pixelRatio = 0;
        ContentMode contentMode = ContentMode::ScaleToFill;
        QRgb background = 0;
        qreal cornerRadius = 0;
        bool masksToBounds = false;
        qreal borderWidth = 0;
        QRgb borderColor = 0;
        bool operator==(const Composition& o) const;
    };
    Composition compositionOf(const QImage& shown) const;
    QImage m_composed;
    Composition m_composedFrom;
    QImage m_layerContents;
    ContentMode m_contentMode = ContentMode::ScaleToFill;
    QColor m_background = Qt::transparent;
    qreal m_cornerRadius = 0;
    bool m_masksToBounds = false;
    qreal m_borderWidth = 0;
    QColor m_borderColor = Qt::black;
    qreal m_rotation = 0;
    TurnedPicture m_turned;
    Composition m_turnedFrom;
    QList<QPointer<QAbstractAnimation>> m_animations;
    QList<QPointer<QTimeLine>> m_timeLines;
    QUrl m_url;
    int m_loadGeneration = 0;
};
