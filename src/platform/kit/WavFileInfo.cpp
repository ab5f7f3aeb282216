#include "platform/kit/WavFileInfo.h"

#include <QFile>
#include <QtEndian>

namespace {
WavFileInfo failure(const QString& why)
{
    WavFileInfo info;
    info.error = why;
    return info;
}

quint32 le32(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

quint16 le16(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}
} // namespace

WavFileInfo WavFileInfo::fromData(const QByteArray& bytes)
{
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return failure(QStringLiteral("not a RIFF/WAVE file"));
    WavFileInfo info;
    bool haveFormat = false;
    quint32 byteRate = 0;
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = le32(bytes, at + 4);
        const qsizetype body = at + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > bytes.size())
                return failure(QStringLiteral("format chunk cut short"));
            info.channels = le16(bytes, body + 2);
            info.sampleRate = int(le32(bytes, body + 4));
            byteRate = le32(bytes, body + 8);
            info.bitsPerSample = le16(bytes, body + 14);
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat)
                return failure(QStringLiteral("data before the format chunk"));
            // A header written before the recording ended may claim more than the file holds.
            info.dataBytes = qMin<qint64>(size, bytes.size() - body);
            if (byteRate == 0 || info.channels == 0)
                return failure(QStringLiteral("format without a byte rate"));
            info.durationMilliseconds = info.dataBytes * 1000 / byteRate;
            info.valid = true;
            return info;
        }
        // Chunks are padded to an even length.
        at = body + qsizetype(size) + (size & 1);
    }
    return failure(haveFormat ? QStringLiteral("no data chunk") : QStringLiteral("no format chunk"));
}

WavFileInfo WavFileInfo::fromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(QStringLiteral("cannot read %1").arg(path));
    // Only the header is looked at: the samples are mapped, not copied, where the file allows it
    // (files on disk and uncompressed built-in sounds).
    const qint64 size = file.size();
    if (const uchar* mapped = size > 0 ? file.map(0, size) : nullptr)
        return fromData(QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), qsizetype(size)));
    return fromData(file.readAll());
}
