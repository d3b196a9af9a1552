/*
 * Builds shapes as immutable trees of signed-distance nodes and turns a finished canvas into 8-bit
 * pixels. The builder functions fill in a node and freeze it through make(), so copies of a shape
 * share its tree. Canvas::fill() asks bounds() for the box worth visiting, then calls operator()
 * at the pixel centres in it, so the two must agree: a box that is too small cuts the shape off.
 * Colours gather as floats in acc_ until done() rounds them.
 */
#include "platform/picture/Canvas.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

namespace pf::paint {

// A new kind needs a case in both operator() and bounds(); without one in operator() it evaluates
// as kFar and is not painted.
enum class Shape : uint8_t {
    Circle,
    Ellipse,
    RoundRect,
    Segment,
    Polygon,
    Ring,
    Arc,
    Unite,
    Subtract,
    Intersect,
    Grow
};

// What a field means depends on `shape`: `b` is an ellipse's radii but the second corner or end of
// a rectangle or segment. Combinations use `left` and `right`, Grow just `left`.
struct Sdf::Node {
    Shape shape = Shape::Circle;
    vec2 a{0}, b{0};   // centre / corners / ends / radii
    float r = 0, w = 0;  // radius, width (or growth)
    float from = 0, to = 0;
    std::vector<vec2> pts;
    Sdf left, right;
};

namespace {

// Stands for "nowhere near". It must stay within int range, because Canvas::fill() converts box
// corners to int before clamping them to the picture.
constexpr float kFar = 1e9f;

Sdf make(Sdf::Node n) {
    return Sdf(std::make_shared<const Sdf::Node>(std::move(n)));
}

Box around(vec2 c, vec2 half) {
    return {c - half, c + half};
}

}  // namespace

float Sdf::operator()(vec2 p) const {
    if (!node_) return kFar;
    const Node& n = *node_;
    switch (n.shape) {
        case Shape::Circle:
            return glm::length(p - n.a) - n.r;
        // Scaled by the smaller radius, this is exact on the edge but too short along the longer
        // axis: with radii 20 and 10, a point 10 pixels past the long end gives (1.5 - 1) * 10 =
        // 5.
        case Shape::Ellipse: {
            vec2 q = (p - n.a) / n.b;
            float k = glm::length(q);
            return (k - 1.0f) * std::min(n.b.x, n.b.y);
        }
        case Shape::RoundRect: {
            const vec2 mn = n.a, mx = n.b;
            // The box is shrunk by the radius, measured, then grown back, which rounds the
            // corners. For corners (0,0) and (100,40) with radius 10, h is (40,10); the point
            // (103,20) gives q = (13,-10) and a distance of 13 - 10 = 3.
            vec2 c = (mn + mx) * 0.5f, h = (mx - mn) * 0.5f - vec2(n.r);
            vec2 q = glm::abs(p - c) - h;
            return glm::length(glm::max(q, vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - n.r;
        }
        case Shape::Segment: {
            vec2 pa = p - n.a, ba = n.b - n.a;
            // The clamp keeps the nearest point between the ends, which rounds them; the 1e-6
            // avoids 0/0 when both ends coincide, leaving a disc.
            float t = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f), 0.0f, 1.0f);
            return glm::length(pa - ba * t) - n.w * 0.5f;
        }
        case Shape::Polygon: {
            const std::vector<vec2>& pts = n.pts;
            float d = 1e9f;
            bool inside = false;
            for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                vec2 a = pts[j], b = pts[i];
                vec2 e = b - a, w = p - a;
                float t = std::clamp(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-6f), 0.0f, 1.0f);
                d = std::min(d, glm::length(w - e * t));
                // Even-odd test: each edge crossed by a ray towards +x flips `inside`. A
                // horizontal edge fails the first condition, so the division by b.y - a.y never
                // sees zero.
                if (((a.y > p.y) != (b.y > p.y)) && (p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x))
                    inside = !inside;
            }
            return inside ? -d : d;
        }
        case Shape::Ring:
            return std::abs(glm::length(p - n.a) - n.r) - n.w * 0.5f;
        case Shape::Arc: {
            const vec2 c = n.a;
            const float r = n.r, width = n.w, fromDeg = n.from, toDeg = n.to;
            vec2 d = p - c;
            float a = glm::degrees(std::atan2(-d.y, d.x));
            if (a < 0) a += 360;
            // Angles are measured from the start of the arc so that it may cross 0. From -45 to
            // 45, `from` is 315 and `span` 90; a point at 10 degrees has rel = 55 and lies within.
            float from = std::fmod(fromDeg + 720.0f, 360.0f), span = toDeg - fromDeg;
            float rel = std::fmod(a - from + 720.0f, 360.0f);
            float sd = std::abs(glm::length(d) - r) - width * 0.5f;
            if (rel <= span) return sd;
            auto endPoint = [&](float deg) {
                float rad = glm::radians(deg);
                return c + vec2(std::cos(rad), -std::sin(rad)) * r;
            };
            // Outside the span the distance is to a disc at the nearer end, which makes the round
            // ends.
            float e =
                std::min(glm::length(p - endPoint(fromDeg)), glm::length(p - endPoint(toDeg))) - width * 0.5f;
            return std::max(sd, e);
        }
        case Shape::Unite:
            return std::min(n.left(p), n.right(p));
        case Shape::Subtract:
            return std::max(n.left(p), -n.right(p));
        case Shape::Intersect:
            return std::max(n.left(p), n.right(p));
        case Shape::Grow:
            return n.left(p) - n.w;
    }
    return kFar;
}

// Each box holds every point whose distance is below `within`: the true distances grow at
// least as fast as the distance to their shape's box, and the ellipse's scaled one by its
// radii.
Box Sdf::bounds(float within) const {
    // An inside-out box holds no point: fill() loops over nothing, and the min and max in Unite
    // simply take the other side's box.
    if (!node_) return {vec2(kFar), vec2(-kFar)};
    const Node& n = *node_;
    switch (n.shape) {
        case Shape::Circle:
            return around(n.a, vec2(n.r + within));
        case Shape::Ellipse: {
            const float m = std::min(n.b.x, n.b.y);
            if (m <= 0) return {vec2(-kFar), vec2(kFar)};
            // Solves (k - 1) * m < within for k. With radii 20 and 10 and within = 0.5, k stays
            // below 1.05, so the half size is 21 by 10.5. A zero radius would divide by zero,
            // hence the unlimited box above.
            return around(n.a, n.b * (1.0f + within / m));
        }
        case Shape::RoundRect:
            return {glm::min(n.a, n.b) - vec2(within), glm::max(n.a, n.b) + vec2(within)};
        case Shape::Segment: {
            const float reach = std::abs(n.w) * 0.5f + within;
            return {glm::min(n.a, n.b) - vec2(reach), glm::max(n.a, n.b) + vec2(reach)};
        }
        case Shape::Polygon: {
            if (n.pts.empty()) return {vec2(kFar), vec2(-kFar)};
            Box b{n.pts[0], n.pts[0]};
            for (vec2 q : n.pts) b = {glm::min(b.lo, q), glm::max(b.hi, q)};
            return {b.lo - vec2(within), b.hi + vec2(within)};
        }
        case Shape::Ring:
        case Shape::Arc:  // never nearer than its whole ring
            return around(n.a, vec2(std::abs(n.r) + std::abs(n.w) * 0.5f + within));
        case Shape::Unite: {
            const Box l = n.left.bounds(within), r = n.right.bounds(within);
            return {glm::min(l.lo, r.lo), glm::max(l.hi, r.hi)};
        }
        // Cutting away can only raise the distance, so the left box is enough.
        case Shape::Subtract:
            return n.left.bounds(within);
        case Shape::Intersect: {
            const Box l = n.left.bounds(within), r = n.right.bounds(within);
            return {glm::max(l.lo, r.lo), glm::min(l.hi, r.hi)};
        }
        case Shape::Grow:
            // left - w < within means left < within + w, so the growth is passed down as extra
            // reach.
            return n.left.bounds(within + n.w);
    }
    return {vec2(-kFar), vec2(kFar)};
}

Sdf circle(vec2 c, float r) {
    Sdf::Node n;
    n.shape = Shape::Circle;
    n.a = c;
    n.r = r;
    return make(std::move(n));
}
Sdf ellipse(vec2 c, vec2 r) {
    Sdf::Node n;
    n.shape = Shape::Ellipse;
    n.a = c;
    n.b = r;
    return make(std::move(n));
}
Sdf roundRect(vec2 mn, vec2 mx, float radius) {
    Sdf::Node n;
    n.shape = Shape::RoundRect;
    n.a = mn;
    n.b = mx;
    n.r = radius;
    return make(std::move(n));
}
Sdf segment(vec2 a, vec2 b, float width) {
    Sdf::Node n;
    n.shape = Shape::Segment;
    n.a = a;
    n.b = b;
    n.w = width;
    return make(std::move(n));
}
Sdf polygon(std::vector<vec2> pts) {
    Sdf::Node n;
    n.shape = Shape::Polygon;
    n.pts = std::move(pts);
    return make(std::move(n));
}
Sdf ring(vec2 c, float r, float width) {
    Sdf::Node n;
    n.shape = Shape::Ring;
    n.a = c;
    n.r = r;
    n.w = width;
    return make(std::move(n));
}
Sdf unite(Sdf a, Sdf b) {
    Sdf::Node n;
    n.shape = Shape::Unite;
    n.left = std::move(a);
    n.right = std::move(b);
    return make(std::move(n));
}
Sdf subtract(Sdf a, Sdf b) {
    Sdf::Node n;
    n.shape = Shape::Subtract;
    n.left = std::move(a);
    n.right = std::move(b);
    return make(std::move(n));
}
Sdf intersect(Sdf a, Sdf b) {
    Sdf::Node n;
    n.shape = Shape::Intersect;
    n.left = std::move(a);
    n.right = std::move(b);
    return make(std::move(n));
}
Sdf grow(Sdf a, float by) {
    Sdf::Node n;
    n.shape = Shape::Grow;
    n.w = by;
    n.left = std::move(a);
    return make(std::move(n));
}
Sdf arc(vec2 c, float r, float width, float fromDeg, float toDeg) {
    Sdf::Node n;
    n.shape = Shape::Arc;
    n.a = c;
    n.r = r;
    n.w = width;
    n.from = fromDeg;
    n.to = toDeg;
    return make(std::move(n));
}
std::vector<vec2> starPoints(vec2 c, float outer, float inner, int points, float rotDeg) {
    std::vector<vec2> pts;
    for (int i = 0; i < points * 2; ++i) {
        // Corners are pi / points apart: 36 degrees for five points. With y down, a rotation of
        // -90 puts the first, outer corner at the top.
        float a = glm::radians(rotDeg) + glm::pi<float>() * float(i) / float(points);
        float r = i % 2 == 0 ? outer : inner;
        pts.push_back(c + vec2(std::cos(a), std::sin(a)) * r);
    }
    return pts;
}
vec4 rgba(unsigned hex, float a) {
    return {float((hex >> 16) & 0xff) / 255, float((hex >> 8) & 0xff) / 255, float(hex & 0xff) / 255, a};
}
vec4 shade(vec4 c, float k) {
    return {glm::clamp(glm::vec3(c) * k, 0.0f, 1.0f), c.a};
}

// Call this once, after the last fill: it moves the pixels out of the canvas. Rounding happens
// just here, so layered fills do not add up 8-bit errors.
Bitmap Canvas::done() {
    for (size_t i = 0; i < acc_.size(); ++i) {
        vec4 c = glm::clamp(acc_[i], 0.0f, 1.0f);
        img_.rgba[i * 4 + 0] = uint8_t(std::lround(c.r * 255));
        img_.rgba[i * 4 + 1] = uint8_t(std::lround(c.g * 255));
        img_.rgba[i * 4 + 2] = uint8_t(std::lround(c.b * 255));
        img_.rgba[i * 4 + 3] = uint8_t(std::lround(c.a * 255));
    }
    return std::move(img_);
}

Bitmap over(Bitmap out, const Bitmap& s) {
    // Pixels are paired by index, so both pictures need the same width; the loop bound only keeps
    // it inside the shorter buffer.
    for (size_t i = 0; i < out.rgba.size() && i < s.rgba.size(); i += 4) {
        float sa = s.rgba[i + 3] / 255.0f, da = out.rgba[i + 3] / 255.0f;
        float oa = sa + da * (1 - sa);
        for (int k = 0; k < 3; ++k) {
            // Colours are weighted by alpha and divided by the resulting alpha to stay straight;
            // where both pixels are fully transparent the colour becomes 0 instead of 0/0.
            float v = oa > 0 ? (s.rgba[i + k] * sa + out.rgba[i + k] * da * (1 - sa)) / oa : 0;
            out.rgba[i + k] = uint8_t(std::clamp(v, 0.0f, 255.0f));
        }
        out.rgba[i + 3] = uint8_t(std::clamp(oa * 255.0f, 0.0f, 255.0f));
    }
    return out;
}

}  // namespace pf::paint
