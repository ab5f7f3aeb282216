#pragma once

#include <QByteArrayView>
#include <QChar>
#include <QString>

#include <cstring>

// Walks a block of counts and texts written in this machine's byte order (a text as its length
// and its UTF-16 units); any count or length beyond the block's end fails.
class BlockWalk
{
public:
    explicit BlockWalk(QByteArrayView block) : m_start(block.data()), m_at(m_start), m_end(m_at + block.size()) {}

    // Where the walk stands, counted from the block's start, and what is left after it.
    quint32 at() const { return quint32(m_at - m_start); }
    quint32 left() const { return quint32(m_end - m_at); }

    bool take(quint32& value)
    {
        if (m_end - m_at < qsizetype(sizeof value))
            return false;
        std::memcpy(&value, m_at, sizeof value);
        m_at += sizeof value;
        return true;
    }
    // A count of items each at least `itemSize` bytes long.
    bool takeCount(quint32& count, qsizetype itemSize) { return take(count) && qsizetype(count) * itemSize <= m_end - m_at; }
    // A text's length, then its units, which `units` is left pointing at.
    bool takeText(const char*& units, qsizetype& size)
    {
        quint32 length = 0;
        if (!take(length) || qsizetype(length) * qsizetype(sizeof(QChar)) > m_end - m_at)
            return false;
        units = m_at;
        size = qsizetype(length);
        m_at += size * qsizetype(sizeof(QChar));
        return true;
    }
    bool takeText(QString& text)
    {
        const char* units = nullptr;
        qsizetype size = 0;
        if (!takeText(units, size))
            return false;
        text = textOf(units, size);
        return true;
    }
    bool skip(quint64 bytes)
    {
        if (bytes > quint64(m_end - m_at))
            return false;
        m_at += bytes;
        return true;
    }
    bool atEnd() const { return m_at == m_end; }

    static QString textOf(const char* units, qsizetype size)
    {
        QString text(size, Qt::Uninitialized);
        std::memcpy(text.data(), units, size_t(size) * sizeof(QChar));
        return text;
    }

private:
    const char* m_start;
    const char* m_at;
    const char* m_end;
};
