#pragma once
#include <algorithm>
#include <cmath>
#include <memory>
#include <glm/glm.hpp>
#include <vector>

#include "platform/picture/Bitmap.h"

// Drawing primitives for pictures painted in code: shapes as signed distances, combined and
// filled onto a square canvas with anti-aliased edges.
namespace pf::paint {

using glm::vec2;
using glm::vec4;

// A box of picture space; empty when lo > hi on either axis.
struct Box {
    vec2 lo, hi;
};

// Signed distance in pixels from a point to a shape's edge (negative inside). A shape is a
// small tree of the primitives and combinations below, walked for each point; it also tells a
// box beyond which it is surely farther than a given distance, so painting visits only the
// pixels near it.
class Sdf {
public:
    struct Node;
    Sdf() = default;
    explicit Sdf(std::shared_ptr<const Node> node) : node_(std::move(node)) {}

    float operator()(vec2 p) const;
    // Where the distance can be below `within` (everything for an empty shape).
    Box bounds(float within) const;

private:
    std::shared_ptr<const Node> node_;
};

Sdf circle(vec2 c, float r);
Sdf ellipse(vec2 c, vec2 r);
Sdf roundRect(vec2 mn, vec2 mx, float radius);
Sdf segment(vec2 a, vec2 b, float width);
Sdf polygon(std::vector<vec2> pts);
Sdf ring(vec2 c, float r, float width);
Sdf unite(Sdf a, Sdf b);
Sdf subtract(Sdf a, Sdf b);
Sdf intersect(Sdf a, Sdf b);
Sdf grow(Sdf a, float by);
// The part of a ring within an angular range (degrees, 0 = +x, counter-clockwise with y up),
// with round ends.
Sdf arc(vec2 c, float r, float width, float fromDeg, float toDeg);
// Corners of a star of `points` points, outer and inner corners taking turns.
std::vector<vec2> starPoints(vec2 c, float outer, float inner, int points, float rotDeg = -90);

// 0xRRGGBB to a colour.
vec4 rgba(unsigned hex, float a = 1);
// A colour darkened (k < 1) or brightened, alpha kept.
vec4 shade(vec4 c, float k);

// The usual width and height of a picture, in pixels.
inline constexpr int kPictureSize = 128;

// A square picture painted back to front.
class Canvas {
public:
    explicit Canvas(int size = kPictureSize) : img_(size, size), acc_(size_t(size) * size, vec4(0)) {}

    void fill(const Sdf& sd, vec4 colour) {
        fill(sd, [&](vec2) { return colour; });
    }
    // Colour from top to bottom of the picture.
    void fillGradient(const Sdf& sd, vec4 top, vec4 bottom, float y0 = 0, float y1 = kPictureSize) {
        fill(sd,
             [&](vec2 p) { return glm::mix(top, bottom, std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f)); });
    }
    template <class F>
    void fill(const Sdf& sd, F colourAt) {
        const int n = img_.width;
        // Only pixels whose centre may be within half a pixel of the shape get any of it; one
        // pixel more on each side for rounding.
        const Box b = sd.bounds(0.5f);
        const int x0 = std::max(0, int(std::floor(b.lo.x - 0.5f)) - 1);
        const int y0 = std::max(0, int(std::floor(b.lo.y - 0.5f)) - 1);
        const int x1 = std::min(n - 1, int(std::ceil(b.hi.x - 0.5f)) + 1);
        const int y1 = std::min(n - 1, int(std::ceil(b.hi.y - 0.5f)) + 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                vec2 p(float(x) + 0.5f, float(y) + 0.5f);
                float cover = std::clamp(0.5f - sd(p), 0.0f, 1.0f);
                if (cover <= 0) continue;
                vec4 src = colourAt(p);
                src.a *= cover;
                vec4& dst = acc_[size_t(y) * n + x];
                float outA = src.a + dst.a * (1 - src.a);
                glm::vec3 rgb = outA > 0
                                    ? (glm::vec3(src) * src.a + glm::vec3(dst) * dst.a * (1 - src.a)) / outA
                                    : glm::vec3(0);
                dst = vec4(rgb, outA);
            }
    }
    // The shape with a rim around it (by default a darker shade of its colour).
    void outlined(const Sdf& sd, vec4 colour, float rim = 4, vec4 rimColour = vec4(0, 0, 0, -1)) {
        if (rimColour.a < 0) rimColour = shade(colour, 0.55f);
        fill(grow(sd, rim), rimColour);
        fill(sd, colour);
    }
    // A soft white highlight.
    void shine(vec2 c, vec2 r, float alpha = 0.45f) { fill(ellipse(c, r), vec4(1, 1, 1, alpha)); }

    Bitmap done();

private:
    Bitmap img_;
    std::vector<vec4> acc_;
};

// `top` painted over `base` (same size), straight alpha.
Bitmap over(Bitmap base, const Bitmap& top);

}  // namespace pf::paint
