#include "store/StoreLogIndex.h"

#include <QFile>

#include <cstring>

namespace {

// The header: two copies of 48 bytes, in the machine's byte order; in each, the byte at 12 is 1
// once written and the 32-bit count of committed frames is at 16.
constexpr qsizetype kHeaderCopy = 48;
constexpr qsizetype kInitialised = 12;
constexpr qsizetype kCommittedFrames = 16;

} // namespace

std::optional<quint32> StoreLogIndex::committedFrames(const QString& storePath)
{
    QFile index(storePath + QStringLiteral("-shm"));
    if (!index.open(QIODevice::ReadOnly))
        return std::nullopt;
    return committedFramesInHeader(index.read(headerBytes));
}

std::optional<quint32> StoreLogIndex::committedFramesInHeader(const QByteArray& header)
{
    static_assert(headerBytes == 2 * kHeaderCopy);
    if (header.size() < 2 * kHeaderCopy || header.at(kInitialised) != 1
        || std::memcmp(header.constData(), header.constData() + kHeaderCopy, kHeaderCopy) != 0)
        return std::nullopt;
    quint32 frames = 0;
    std::memcpy(&frames, header.constData() + kCommittedFrames, sizeof frames);
    return frames;
}
