#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

// A text whose middle is a row of pieces, each with what it was made from, between bytes that
// come before the first piece and after the last. Pieces are replaced, put in or taken out in
// place by moving the shorter side of the text, the rest staying where it is; the text keeps
// room before it, so that pieces put in front of thousands move only the bytes before the
// first. A file written again with one piece more is then not copied whole.
//
// `Piece` has `size_t begin, end`: where its bytes are in buffer(). Positions are the buffer's,
// so a piece whose side did not move keeps them.
template <typename Piece>
class SplicedText
{
    static_assert(std::is_trivially_copyable_v<Piece>, "pieces are moved as bytes");

public:
    // Empty, keeping the buffers for what is appended next.
    void clear()
    {
        m_buffer.clear();
        m_textBegin = 0;
        m_pieces.clear();
        m_firstPiece = 0;
    }

    // After clear() the buffer is the text, built by appending to it; the pieces appended name
    // their positions in it.
    std::string& buffer() { return m_buffer; }
    const std::string& buffer() const { return m_buffer; }
    const char* text() const { return m_buffer.data() + m_textBegin; }
    size_t textSize() const { return m_buffer.size() - m_textBegin; }

    size_t pieceCount() const { return m_pieces.size() - m_firstPiece; }
    const Piece* pieces() const { return m_pieces.data() + m_firstPiece; }
    const Piece& piece(size_t i) const { return m_pieces[m_firstPiece + i]; }
    void reservePieces(size_t count) { m_pieces.reserve(m_firstPiece + count); }
    void appendPiece(const Piece& piece) { m_pieces.push_back(piece); }
    // Appends copies of other pieces whose bytes were appended `shift` bytes further on.
    void appendPieces(const Piece* from, const Piece* to, ptrdiff_t shift)
    {
        const size_t at = m_pieces.size();
        m_pieces.insert(m_pieces.end(), from, to);
        for (size_t i = at; i < m_pieces.size(); ++i)
            moveBy(m_pieces[i], shift);
    }

    // Where piece `index` begins in buffer(), or where the last one ends for the count.
    size_t placeOf(size_t index) const
    {
        return index < pieceCount() ? piece(index).begin : piece(pieceCount() - 1).end;
    }

    // Replaces `removed` pieces from `index` by `count` new ones made of the bytes of `source`
    // from `begin` to `end`, the new pieces' positions being counted in `source`. There must be
    // pieces to place it by: the bytes go where piece `index` begins, or after the last piece.
    void splice(size_t index, size_t removed, const char* source, size_t begin, size_t end, const Piece* added,
                size_t count)
    {
        const char* const bytes = source + begin;
        const size_t size = end - begin;
        const size_t pieceCount = this->pieceCount();
        const size_t at = placeOf(index);
        const size_t cut = placeOf(index + removed);
        const ptrdiff_t growth = ptrdiff_t(size) - ptrdiff_t(cut - at);
        const ptrdiff_t pieceGrowth = ptrdiff_t(count) - ptrdiff_t(removed);
        const size_t costBefore = (at - m_textBegin) + index * sizeof(Piece);
        const size_t costAfter = (m_buffer.size() - cut) + (pieceCount - index - removed) * sizeof(Piece);
        size_t placed = at;
        if (costBefore <= costAfter) {
            if (ptrdiff_t(m_textBegin) < growth || ptrdiff_t(m_firstPiece) < pieceGrowth)
                makeRoomInFront(size_t(std::max<ptrdiff_t>(growth, 0)), size_t(std::max<ptrdiff_t>(pieceGrowth, 0)));
            const size_t start = placeOf(index);
            // The bytes and pieces before the splice move by what it adds, toward the front.
            if (growth != 0) {
                std::memmove(&m_buffer[m_textBegin - growth], &m_buffer[m_textBegin], start - m_textBegin);
                m_textBegin -= growth;
            }
            if (pieceGrowth != 0) {
                Piece* const first = m_pieces.data() + m_firstPiece;
                std::memmove(static_cast<void*>(first - pieceGrowth), static_cast<const void*>(first), index * sizeof(Piece));
                m_firstPiece -= pieceGrowth;
            }
            for (size_t i = 0; growth != 0 && i < index; ++i)
                moveBy(m_pieces[m_firstPiece + i], -growth);
            placed = start - growth;
            if (size != 0)
                std::memcpy(&m_buffer[placed], bytes, size);
        } else {
            if (size != 0)
                m_buffer.replace(at, cut - at, bytes, size);
            else
                m_buffer.erase(at, cut - at);
            const auto from = m_pieces.begin() + ptrdiff_t(m_firstPiece + index);
            if (pieceGrowth > 0)
                m_pieces.insert(from, size_t(pieceGrowth), Piece{});
            else if (pieceGrowth < 0)
                m_pieces.erase(from, from - pieceGrowth);
            for (size_t i = m_firstPiece + index + count; growth != 0 && i < m_pieces.size(); ++i)
                moveBy(m_pieces[i], growth);
        }
        for (size_t i = 0; i < count; ++i) {
            Piece& piece = m_pieces[m_firstPiece + index + i];
            piece = added[i];
            moveBy(piece, ptrdiff_t(placed) - ptrdiff_t(begin));
        }
    }

private:
    static void moveBy(Piece& piece, ptrdiff_t by)
    {
        piece.begin = size_t(ptrdiff_t(piece.begin) + by);
        piece.end = size_t(ptrdiff_t(piece.end) + by);
    }

    // At least `bytes` and `pieces` of room before the text and its pieces, and a quarter of
    // their size more, so that the next splices in front find it there.
    void makeRoomInFront(size_t bytes, size_t pieces)
    {
        const size_t size = textSize();
        const size_t room = bytes + size / 4 + 256;
        std::string moved;
        moved.reserve(room + size + size / 8);
        moved.resize(room);
        moved.append(text(), size);
        const ptrdiff_t shift = ptrdiff_t(room) - ptrdiff_t(m_textBegin);
        m_buffer.swap(moved);
        m_textBegin = room;

        const size_t count = pieceCount();
        const size_t pieceRoom = pieces + count / 4 + 16;
        std::vector<Piece> all;
        all.reserve(pieceRoom + count + count / 8);
        all.resize(pieceRoom);
        all.insert(all.end(), m_pieces.begin() + ptrdiff_t(m_firstPiece), m_pieces.end());
        m_pieces.swap(all);
        m_firstPiece = pieceRoom;
        for (size_t i = m_firstPiece; i < m_pieces.size(); ++i)
            moveBy(m_pieces[i], shift);
    }

    std::string m_buffer;
    size_t m_textBegin = 0;
    std::vector<Piece> m_pieces;
    size_t m_firstPiece = 0;
};
