#include "community/rules/BannerCarousel.h"

#include <QUrl>

#include <algorithm>
#include <cmath>

int BannerCarousel::contentWidth(int count)
{
    return pageWidth * (std::max(count, 0) + 2);
}

int BannerCarousel::offsetOfBanner(int banner)
{
    return pageWidth * (banner + 1);
}

int BannerCarousel::nextBanner(int current, int count)
{
    const int next = current + 1;
    return next > count - 1 ? 0 : next;
}

int BannerCarousel::dotAt(qreal offset, qreal width, int count)
{
    if (count <= 0 || width <= 0)
        return 0;
    const int dot = int(std::floor((offset - width / (count + 2)) / width));
    return std::clamp(dot, 0, count - 1);
}

std::optional<int> BannerCarousel::wrapOffset(qreal offset, qreal width, int count)
{
    if (width <= 0)
        return std::nullopt;
    const int page = int(std::floor((offset - width / (std::max(count, 0) + 2)) / width)) + 1;
    if (page == 0)
        return pageWidth * count;
    if (page == count + 1)
        return pageWidth;
    return std::nullopt;
}

bool BannerCarousel::isWebLink(const QString& link)
{
    const QUrl url(link, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool BannerCarousel::opensLink(qreal tapY, const QString& link)
{
    return !link.isEmpty() && tapY < tapBand && isWebLink(link);
}
