#pragma once

#include <QColor>
#include <QImage>

#include <optional>

// Tinted pictures kept by their source picture, colour and blend mode, so a screen that tints the
// same icon for every row, or opens again, tints it once and shares the result. The source is
// known by its cache key, which Qt changes whenever a picture's pixels change and never gives to
// another picture. What it keeps is bounded in bytes; the least recently used goes first.
class TintCache
{
public:
    static constexpr qsizetype kMaxBytes = 4 * 1024 * 1024;

    static std::optional<QImage> find(const QImage& source, const QColor& colour, int mode);
    static void keep(const QImage& source, const QColor& colour, int mode, const QImage& tinted);
    // The bytes of pixels held now.
    static qsizetype bytesHeld();
    static void clear();
};
