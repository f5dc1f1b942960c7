// The window's images as pixels, decoded once at build time by imagepixels
// from the files in resources/: showing them decodes nothing and searches no
// image format plugin.
#pragma once

#include <QImage>

#include <cstdint>

namespace geninst {

struct TStoredImage {
    int Width, Height;
    QImage::Format Format;       // a 32-bit one: a pixel is one std::uint32_t
    const std::uint32_t* Pixels; // the rows from the top, without padding

    // The image over the stored pixels, which it shares and never writes.
    QImage Image() const {
        return QImage(reinterpret_cast<const uchar*>(Pixels), Width, Height, Width * 4, Format);
    }
};

extern const TStoredImage Banner; // resources/banner.bmp, at the size it is shown
extern const TStoredImage Icon;   // resources/geninst-48.png

} // namespace geninst
