#pragma once

#include <QImage>

// A picture in 32-bit colour, with its alpha where it has one. Qt reads palette, 1-bit,
// greyscale and 16-bit pictures in their own formats, and scaling one smoothly there keeps its
// few colours: a plain green 1-bit picture came out as grey dots.
namespace FullColourImage {

QImage of(const QImage& picture);

} // namespace FullColourImage
