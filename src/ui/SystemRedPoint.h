#pragma once

#include <QVariantMap>

// The system page's mark, as the container sets it from the notice list.
class SystemRedPoint
{
public:
    virtual ~SystemRedPoint() = default;
    // The whole notice-list reply data.
    virtual void showRedPointWithSystemList(const QVariantMap& noticeList) = 0;
};
