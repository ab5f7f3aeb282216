#pragma once

#include <QString>

#include <optional>

// The banner strip's arithmetic: n pictures 320 wide between a copy of the last one on the left
// and a copy of the first on the right, so that paging wraps around both ways.
namespace BannerCarousel {

constexpr int pageWidth = 320;
constexpr int height = 100;
// Taps on the lowest 20 points, where the dots are, open nothing.
constexpr int tapBand = 80;
constexpr int intervalMilliseconds = 4000;

int contentWidth(int count);
// The content offset at which banner k is on show.
int offsetOfBanner(int banner);
// The timer's step: the next banner, after the last the first.
int nextBanner(int current, int count);
// The dot while the strip moves, within 0 .. count - 1.
int dotAt(qreal offset, qreal width, int count);
// Where a strip that came to rest on a copy jumps to (the real banner); none elsewhere.
std::optional<int> wrapOffset(qreal offset, qreal width, int count);
// Whether a tap this far below a banner's top opens its link: a link at all, in the tap band,
// and a web address (http or https); other schemes are never handed on.
bool opensLink(qreal tapY, const QString& link);
bool isWebLink(const QString& link);

} // namespace BannerCarousel
