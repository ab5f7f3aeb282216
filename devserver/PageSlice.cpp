#include "PageSlice.h"

#include <limits>

PageSlice::PageSlice(qint64 page, int perPage)
{
    constexpr int kLast = std::numeric_limits<int>::max();
    const qint64 pages = qint64(kLast) / perPage;
    if (page < 1)
        page = 1;
    if (page > pages) {
        m_first = m_end = kLast;
        return;
    }
    m_first = int((page - 1) * perPage);
    m_end = m_first + perPage;
}
