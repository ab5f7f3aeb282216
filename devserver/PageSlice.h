#pragma once

#include <QtGlobal>

// The rows a numbered page of a list holds, counted from 0. A page is as the client sent it (1 is
// the first); one whose rows lie past what any list of this server can hold is an empty slice at
// that end, so a large page number never wraps an index or an offset around.
class PageSlice
{
public:
    PageSlice(qint64 page, int perPage);

    int first() const { return m_first; }
    int end() const { return m_end; }
    int size() const { return m_end - m_first; }

private:
    int m_first = 0;
    int m_end = 0;
};
