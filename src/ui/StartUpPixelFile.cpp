#include "ui/StartUpPixelFile.h"

#include "platform/foundation/AtomicFile.h"

#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace {

// "QVPX" and a version, then the count, then per picture its name, source key, geometry and
// where its rows lie; the rows themselves follow, each picture's starting 64-byte aligned.
constexpr quint32 kMagic = 0x58505651;
constexpr quint32 kVersion = 1;
constexpr qint64 kAlignment = 64;
// More than any screen's pictures: a count beyond it marks a damaged file.
constexpr quint32 kMostPictures = 4096;

qint64 aligned(qint64 offset)
{
    return (offset + kAlignment - 1) / kAlignment * kAlignment;
}

void putNumber(QByteArray& out, quint64 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xff));
}

void putBytes(QByteArray& out, const QByteArray& bytes)
{
    putNumber(out, quint64(bytes.size()), 4);
    out.append(bytes);
}

class Reader
{
public:
    Reader(const uchar* data, qint64 size) : m_data(data), m_size(size) {}

    bool number(quint64* value, int bytes)
    {
        if (m_size - m_at < bytes)
            return fail();
        quint64 v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= quint64(m_data[m_at + i]) << (8 * i);
        m_at += bytes;
        *value = v;
        return true;
    }
    bool bytes(QByteArray* out)
    {
        quint64 length = 0;
        if (!number(&length, 4) || quint64(m_size - m_at) < length)
            return fail();
        *out = QByteArray(reinterpret_cast<const char*>(m_data + m_at), qsizetype(length));
        m_at += qint64(length);
        return true;
    }
    bool ok() const { return m_ok; }

private:
    bool fail()
    {
        m_ok = false;
        return false;
    }

    const uchar* m_data;
    qint64 m_size;
    qint64 m_at = 0;
    bool m_ok = true;
};

struct Entry {
    QString name;
    QByteArray key;
    quint64 width = 0, height = 0, bytesPerLine = 0, format = 0, offset = 0;
    double devicePixelRatio = 1;
};

bool readEntry(Reader& in, Entry* entry)
{
    QByteArray name;
    quint64 ratioBits = 0;
    if (!in.bytes(&name) || !in.bytes(&entry->key) || !in.number(&entry->width, 4) || !in.number(&entry->height, 4)
        || !in.number(&entry->bytesPerLine, 4) || !in.number(&entry->format, 4) || !in.number(&ratioBits, 8)
        || !in.number(&entry->offset, 8))
        return false;
    entry->name = QString::fromUtf8(name);
    std::memcpy(&entry->devicePixelRatio, &ratioBits, sizeof ratioBits);
    return true;
}

// The rows of an entry lie inside the file and fit its geometry and format.
bool fits(const Entry& entry, qint64 fileSize)
{
    if (entry.format <= QImage::Format_Invalid || entry.format >= QImage::NImageFormats || entry.width == 0
        || entry.height == 0 || entry.width > 1 << 15 || entry.height > 1 << 15 || entry.offset % kAlignment != 0
        || !(entry.devicePixelRatio >= 1 && entry.devicePixelRatio <= 16))
        return false;
    const int depth = int(QImage::toPixelFormat(QImage::Format(entry.format)).bitsPerPixel());
    const quint64 rowBytes = (entry.width * quint64(depth) + 7) / 8;
    if (depth <= 8 || entry.bytesPerLine < rowBytes || entry.bytesPerLine % 4 != 0)
        return false;
    const quint64 length = entry.bytesPerLine * entry.height;
    return entry.offset <= quint64(fileSize) && length <= quint64(fileSize) - entry.offset;
}

} // namespace

bool StartUpPixelFile::canKeep(const QImage& image)
{
    return !image.isNull() && image.colorCount() == 0 && image.depth() > 8 && !image.colorSpace().isValid()
           && image.width() <= 1 << 15 && image.height() <= 1 << 15;
}

bool StartUpPixelFile::write(const QString& path, const QList<Picture>& pictures, const SourceKey& key)
{
    QList<Picture> kept;
    QList<QByteArray> keys;
    for (const Picture& picture : pictures) {
        if (!canKeep(picture.image))
            continue;
        const QByteArray sourceKey = key(picture.name);
        if (sourceKey.isEmpty())
            continue;
        kept.append(picture);
        keys.append(sourceKey);
    }

    // The header's size first, so each picture's offset is known when its entry is written.
    qint64 headerSize = 12;
    for (qsizetype i = 0; i < kept.size(); ++i)
        headerSize += 4 + kept[i].name.toUtf8().size() + 4 + keys[i].size() + 4 * 4 + 8 + 8;
    QByteArray header;
    putNumber(header, kMagic, 4);
    putNumber(header, kVersion, 4);
    putNumber(header, quint64(kept.size()), 4);
    QList<qint64> offsets;
    qint64 offset = aligned(headerSize);
    for (qsizetype i = 0; i < kept.size(); ++i) {
        const QImage& image = kept[i].image;
        putBytes(header, kept[i].name.toUtf8());
        putBytes(header, keys[i]);
        putNumber(header, quint64(image.width()), 4);
        putNumber(header, quint64(image.height()), 4);
        putNumber(header, quint64(image.bytesPerLine()), 4);
        putNumber(header, quint64(image.format()), 4);
        const double ratio = image.devicePixelRatio();
        quint64 ratioBits = 0;
        std::memcpy(&ratioBits, &ratio, sizeof ratio);
        putNumber(header, ratioBits, 8);
        putNumber(header, quint64(offset), 8);
        offsets.append(offset);
        offset = aligned(offset + image.sizeInBytes());
    }

    QByteArray bytes = header;
    bytes.reserve(offset);
    for (qsizetype i = 0; i < kept.size(); ++i) {
        bytes.append(offsets[i] - bytes.size(), '\0');
        bytes.append(reinterpret_cast<const char*>(kept[i].image.constBits()), kept[i].image.sizeInBytes());
    }
    QDir().mkpath(QFileInfo(path).path());
    // A cache: lost in a power cut, the next launch decodes its pictures again. Nobody waits for
    // the disk for it.
    const AtomicFile::NoDiskWait noWait;
    return AtomicFile::write(path, bytes.constData(), bytes.size());
}

QHash<QString, QImage> StartUpPixelFile::read(const QString& path, const SourceKey& key)
{
    QHash<QString, QImage> pictures;
    auto* file = new QFile(path);
    const qint64 size = file->open(QIODevice::ReadOnly) ? file->size() : 0;
    const uchar* data = size > 0 ? file->map(0, size) : nullptr;
    if (!data) {
        delete file;
        return pictures;
    }
    Reader in(data, size);
    quint64 magic = 0, version = 0, count = 0;
    QList<Entry> entries;
    if (in.number(&magic, 4) && in.number(&version, 4) && in.number(&count, 4) && magic == kMagic
        && version == kVersion && count <= kMostPictures) {
        for (quint64 i = 0; i < count; ++i) {
            Entry entry;
            if (!readEntry(in, &entry) || !fits(entry, size)) {
                entries.clear();
                break;
            }
            entries.append(entry);
        }
    }
    for (const Entry& entry : std::as_const(entries)) {
        if (key(entry.name) != entry.key)
            continue;
        QImage image(data + entry.offset, int(entry.width), int(entry.height), qsizetype(entry.bytesPerLine),
                     QImage::Format(entry.format));
        image.setDevicePixelRatio(entry.devicePixelRatio);
        pictures.insert(entry.name, image);
    }
    // Pictures wrap the mapping, which stays for the rest of the process; an unused one goes.
    if (pictures.isEmpty()) {
        file->unmap(const_cast<uchar*>(data));
        delete file;
    }
    return pictures;
}
