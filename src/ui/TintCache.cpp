#include "ui/TintCache.h"

#include <QCache>
#include <QHashFunctions>
#include <QMutex>
#include <QMutexLocker>

namespace {

struct Key {
    qint64 source = 0;
    qreal ratio = 1;  // a picture's pixel ratio may change without its key
    QRgba64 colour;
    bool validColour = false;
    int mode = 0;

    Key(const QImage& image, const QColor& c, int blend)
        : source(image.cacheKey()), ratio(image.devicePixelRatio()), colour(c.isValid() ? c.rgba64() : QRgba64()), validColour(c.isValid()), mode(blend)
    {
    }
    bool operator==(const Key& other) const
    {
        return source == other.source && ratio == other.ratio && quint64(colour) == quint64(other.colour) && validColour == other.validColour
               && mode == other.mode;
    }
};

size_t qHash(const Key& key, size_t seed = 0)
{
    return qHashMulti(seed, key.source, key.ratio, quint64(key.colour), key.validColour, key.mode);
}

struct Kept {
    QMutex mutex;
    QCache<Key, QImage> images{TintCache::kMaxBytes};
};

Kept& kept()
{
    static Kept instance;
    return instance;
}

} // namespace

std::optional<QImage> TintCache::find(const QImage& source, const QColor& colour, int mode)
{
    Kept& k = kept();
    QMutexLocker lock(&k.mutex);
    if (const QImage* image = k.images.object(Key(source, colour, mode)))
        return *image;
    return std::nullopt;
}

void TintCache::keep(const QImage& source, const QColor& colour, int mode, const QImage& tinted)
{
    Kept& k = kept();
    QMutexLocker lock(&k.mutex);
    // A picture larger than the whole bound is not kept (QCache refuses it).
    k.images.insert(Key(source, colour, mode), new QImage(tinted), qMax<qsizetype>(1, tinted.sizeInBytes()));
}

qsizetype TintCache::bytesHeld()
{
    Kept& k = kept();
    QMutexLocker lock(&k.mutex);
    return k.images.totalCost();
}

void TintCache::clear()
{
    Kept& k = kept();
    QMutexLocker lock(&k.mutex);
    k.images.clear();
}
