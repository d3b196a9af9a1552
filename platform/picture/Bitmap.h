#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace pf {

// An RGBA8 picture in memory, rows top first, straight (not premultiplied) alpha.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    Bitmap() = default;
    Bitmap(int w, int h) : width(w), height(h), rgba(size_t(w) * size_t(h) * 4, 0) {}
    bool empty() const { return width <= 0 || height <= 0; }
    glm::u8vec4 at(int x, int y) const {
        const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    void set(int x, int y, glm::u8vec4 c) {
        uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
    void flipVertically();
    // The next smaller mipmap level: half the size (rounded down, at least 1), each pixel the
    // mean of the part of the picture it covers (two by two, or parts of three by three on odd
    // sizes, so every level spans the whole picture). Meant for premultiplied pixels, where a
    // plain mean keeps edges from darkening.
    Bitmap halved() const;
};

// Writes a PNG; false (and `error` filled in) when the file cannot be written.
bool writePng(const std::string& path, const Bitmap& image, std::string* error = nullptr);

}  // namespace pf
