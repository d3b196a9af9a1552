/*
 * Holds the bitmap operations that work on whole rows and pictures: flipping, halving for mipmaps
 * and writing PNG files through stb_image_write, whose implementation is compiled here. They rely
 * on tightly packed rows of width * 4 bytes.
 */
#include "platform/render/Bitmap.h"

#include <algorithm>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace pf {

void Bitmap::flipVertically() {
    const size_t row = size_t(width) * 4;
    // Swaps rows from the outside in; with an odd height the middle row stays put.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(rgba.begin() + ptrdiff_t(y * row), rgba.begin() + ptrdiff_t((y + 1) * row),
                         rgba.begin() + ptrdiff_t((height - 1 - y) * row));
}

Bitmap Bitmap::halved() const {
    Bitmap out(std::max(width / 2, 1), std::max(height / 2, 1));
    // An empty picture still yields at least one pixel, zero in every channel.
    if (empty()) return out;
    for (int y = 0; y < out.height; ++y) {
        // The clamp matters when a side is 1: both samples are then the same row or column,
        // counted twice.
        const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
        for (int x = 0; x < out.width; ++x) {
            const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
            const uint8_t* p[4] = {&rgba[(size_t(y0) * size_t(width) + size_t(x0)) * 4],
                                   &rgba[(size_t(y0) * size_t(width) + size_t(x1)) * 4],
                                   &rgba[(size_t(y1) * size_t(width) + size_t(x0)) * 4],
                                   &rgba[(size_t(y1) * size_t(width) + size_t(x1)) * 4]};
            uint8_t* o = &out.rgba[(size_t(y) * size_t(out.width) + size_t(x)) * 4];
            // Adding 2 rounds to nearest: 0, 0, 1, 1 gives (2 + 2) / 4 = 1.
            for (int c = 0; c < 4; ++c) o[c] = uint8_t((p[0][c] + p[1][c] + p[2][c] + p[3][c] + 2) / 4);
        }
    }
    return out;
}

bool writePng(const std::string& path, const Bitmap& image, std::string* error) {
    // The fields are public and can disagree; a short buffer would be read past its end.
    if (image.empty() || image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) {
        if (error) *error = "no picture to write";
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace pf
