// Run at build time: decodes the window's images once, with Qt's own
// decoders, into a C++ source of their pixels (storedimage.h), so that the
// window's start decodes no image and searches no image format plugin.
//   imagepixels OUTPUT.cpp NAME IMAGE [NAME IMAGE]...
// Each NAME becomes a TStoredImage of IMAGE's pixels in the 32-bit format
// that Qt reads IMAGE into.
#include <QImage>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

struct TNamedImage {
    const char* Name;
    QImage Image;
};

const char* FormatName(QImage::Format format) {
    switch (format) {
    case QImage::Format_RGB32:
        return "QImage::Format_RGB32";
    case QImage::Format_ARGB32:
        return "QImage::Format_ARGB32";
    case QImage::Format_ARGB32_Premultiplied:
        return "QImage::Format_ARGB32_Premultiplied";
    default:
        return nullptr;
    }
}

// One pixel a number, as QImage holds it (0xAARRGGBB), eight to a line.
void WritePixels(std::FILE* out, const TNamedImage& named) {
    std::fprintf(out, "\nalignas(16) const std::uint32_t %sPixels[] = {", named.Name);
    const QImage& image = named.Image;
    long count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x, ++count)
            std::fprintf(out, "%s0x%08x,", count % 8 ? " " : "\n    ",
                         static_cast<unsigned>(row[x]));
    }
    std::fprintf(out, "\n};\n");
}

bool WriteSource(const char* path, const std::vector<TNamedImage>& images) {
    std::FILE* out = std::fopen(path, "w");
    if (!out) {
        std::perror(path);
        return false;
    }
    std::fprintf(out, "// Made by imagepixels at build time from the window's images.\n"
                      "#include \"gui/storedimage.h\"\n\n#include <cstdint>\n\n"
                      "namespace geninst {\nnamespace {\n");
    for (const TNamedImage& named : images)
        WritePixels(out, named);
    std::fprintf(out, "\n} // namespace\n\n");
    for (const auto& [name, image] : images)
        std::fprintf(out, "const TStoredImage %s{%d, %d, %s, %sPixels};\n", name, image.width(),
                     image.height(), FormatName(image.format()), name);
    std::fprintf(out, "\n} // namespace geninst\n");
    if (std::fclose(out) == 0) return true;
    std::perror(path);
    std::remove(path); // no half a source for the next build to take
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: imagepixels OUTPUT.cpp NAME IMAGE [NAME IMAGE]...\n");
        return 2;
    }
    std::vector<TNamedImage> images;
    for (int index = 2; index < argc; index += 2) {
        const QImage image(QString::fromLocal8Bit(argv[index + 1]));
        if (image.isNull() || !FormatName(image.format())) {
            std::fprintf(stderr, "imagepixels: %s: %s\n", argv[index + 1],
                         image.isNull() ? "not an image that Qt reads"
                                        : "not read into 32-bit pixels");
            return 1;
        }
        images.push_back({argv[index], image});
    }
    return WriteSource(argv[1], images) ? 0 : 1;
}
