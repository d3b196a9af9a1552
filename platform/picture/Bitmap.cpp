/*
 * Flips and halves pictures of four bytes per pixel and writes them as PNG files. Halving makes
 * two passes with weights from taps(): across each source row into a float buffer, then down that
 * buffer into the result. The stb_image_write function bodies are also built here, so a second
 * source file defining the same macro would clash at link time.
 */
#include "platform/picture/Bitmap.h"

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
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(rgba.begin() + ptrdiff_t(y * row), rgba.begin() + ptrdiff_t((y + 1) * row),
                         rgba.begin() + ptrdiff_t((height - 1 - y) * row));
}

namespace {

// For each pixel of a row `to` long made from one `from` long: the source pixels it covers and
// how much of each (area weights summing to one; a span under three pixels long touches at
// most four).
struct Tap {
    int first, count;
    float weight[4];
};

// Going from 5 pixels to 2, each new pixel spans 2.5 old ones: the first takes 0.4, 0.4 and 0.2 of
// pixels 0 to 2, the second 0.2, 0.4 and 0.4 of pixels 2 to 4.
std::vector<Tap> taps(int from, int to) {
    std::vector<Tap> out(static_cast<size_t>(to));
    const float scale = float(from) / float(to);
    for (int i = 0; i < to; ++i) {
        const float a = float(i) * scale, b = float(i + 1) * scale;
        Tap& t = out[size_t(i)];
        t.first = int(a);
        t.count = 0;
        for (int j = t.first; j < from && float(j) < b && t.count < 4; ++j)
            t.weight[t.count++] = (std::min(float(j + 1), b) - std::max(float(j), a)) / scale;
    }
    return out;
}

}  // namespace

Bitmap Bitmap::halved() const {
    Bitmap out(std::max(width / 2, 1), std::max(height / 2, 1));
    if (empty()) return out;
    const std::vector<Tap> across = taps(width, out.width), down = taps(height, out.height);
    // Floats hold the first pass so that rounding happens once, at the end. The pass adds into the
    // buffer, so it must start at zero.
    std::vector<float> rows(size_t(out.width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const Tap& t = across[size_t(x)];
            float* o = &rows[(size_t(y) * size_t(out.width) + size_t(x)) * 4];
            for (int k = 0; k < t.count; ++k) {
                const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(t.first + k)) * 4];
                for (int c = 0; c < 4; ++c) o[c] += t.weight[k] * float(p[c]);
            }
        }
    for (int y = 0; y < out.height; ++y) {
        const Tap& t = down[size_t(y)];
        for (int x = 0; x < out.width; ++x) {
            float sum[4] = {0, 0, 0, 0};
            for (int k = 0; k < t.count; ++k) {
                const float* p = &rows[(size_t(t.first + k) * size_t(out.width) + size_t(x)) * 4];
                for (int c = 0; c < 4; ++c) sum[c] += t.weight[k] * p[c];
            }
            uint8_t* o = &out.rgba[(size_t(y) * size_t(out.width) + size_t(x)) * 4];
            // Adding 0.5 before the cut to a byte rounds to nearest, so 127.5 becomes 128; the
            // clamp keeps 255.5 at 255.
            for (int c = 0; c < 4; ++c) o[c] = uint8_t(std::clamp(sum[c] + 0.5f, 0.0f, 255.0f));
        }
    }
    return out;
}

bool writePng(const std::string& path, const Bitmap& image, std::string* error) {
    // The encoder reads width * 4 bytes per row straight from the buffer, so a shorter buffer
    // would be read past its end.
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
