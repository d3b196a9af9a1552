/*
 * Paints the library's pictures in code, from shapes given as signed distance functions. Small
 * functions build and combine the shapes, Canvas2D lays them over one another with soft edges, and
 * one painter per picture returns the finished Bitmap. The constructor only registers the painters
 * by name; get() runs one on the first request for its name and answers from the cache after that.
 * Coordinates are absolute pixels with y pointing down, so the drawings do not scale with the
 * canvas, and the order of calls within a painter decides what covers what.
 */
#include "platform/render/PictureLibrary.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/render/Palette.h"

namespace pf {
namespace {

using glm::vec2;
using glm::vec4;
using Sdf = std::function<float(vec2)>;

// Signed distances in pixels (negative inside); anti-aliased over one pixel when filled.
Sdf circle(vec2 c, float r) {
    return [=](vec2 p) { return glm::length(p - c) - r; };
}
Sdf ellipse(vec2 c, vec2 r) {
    return [=](vec2 p) {
        // Dividing by the radii turns the ellipse into a unit circle, and the result is scaled
        // back by the smaller radius. The edge is exact, but distances along the longer axis come
        // out short: with radii 44 and 32, a rim of 4 is 5.5 pixels wide at the left and right
        // ends. Both radii must be above zero.
        vec2 q = (p - c) / r;
        float k = glm::length(q);
        return (k - 1.0f) * std::min(r.x, r.y);
    };
}
Sdf roundRect(vec2 mn, vec2 mx, float radius) {
    return [=](vec2 p) {
        // The box is shrunk by the radius and the distance then reduced by it, which rounds the
        // corners without changing the outer size. The radius must not exceed half the shorter
        // side. For 32 to 96 with radius 6, h is 26 and the centre gives -26 - 6 = -32.
        vec2 c = (mn + mx) * 0.5f, h = (mx - mn) * 0.5f - vec2(radius);
        vec2 q = glm::abs(p - c) - h;
        return glm::length(glm::max(q, vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    };
}
Sdf segment(vec2 a, vec2 b, float width) {
    return [=](vec2 p) {
        vec2 pa = p - a, ba = b - a;
        // Clamping t to the two ends gives round caps that reach half the width past a and b. The
        // small floor on the divisor lets a segment of zero length come out as a dot.
        float t = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f), 0.0f, 1.0f);
        return glm::length(pa - ba * t) - width * 0.5f;
    };
}
Sdf polygon(std::vector<vec2> pts) {
    return [pts = std::move(pts)](vec2 p) {
        float d = 1e9f;
        bool inside = false;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            vec2 a = pts[j], b = pts[i];
            vec2 e = b - a, w = p - a;
            float t = std::clamp(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-6f), 0.0f, 1.0f);
            d = std::min(d, glm::length(w - e * t));
            // Each edge that a ray from p towards +x crosses flips the side, so the points may run
            // either way round. The first test also guarantees that b.y and a.y differ before the
            // division, and counts a corner at exactly p's height once per crossing.
            if (((a.y > p.y) != (b.y > p.y)) && (p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x))
                inside = !inside;
        }
        return inside ? -d : d;
    };
}
Sdf ring(vec2 c, float r, float width) {
    // The width is centred on r: radius 28 and width 16 cover 20 to 36.
    return [=](vec2 p) { return std::abs(glm::length(p - c) - r) - width * 0.5f; };
}
Sdf unite(Sdf a, Sdf b) {
    // The shapes are captured by value, so a combined shape stays usable after the ones it was
    // built from are gone.
    return [=](vec2 p) { return std::min(a(p), b(p)); };
}
Sdf subtract(Sdf a, Sdf b) {
    return [=](vec2 p) { return std::max(a(p), -b(p)); };
}
Sdf intersect(Sdf a, Sdf b) {
    return [=](vec2 p) { return std::max(a(p), b(p)); };
}
Sdf grow(Sdf a, float by) {
    return [=](vec2 p) { return a(p) - by; };
}
// Keeps the part of a shape within an angular range (degrees, 0 = +x, counter-clockwise with y up).
Sdf arc(vec2 c, float r, float width, float fromDeg, float toDeg) {
    return [=](vec2 p) {
        vec2 d = p - c;
        // The picture's y points down, so it is negated to make angles run counter-clockwise on
        // screen.
        float a = glm::degrees(std::atan2(-d.y, d.x));
        if (a < 0) a += 360;
        // Angles are measured from the start of the arc so that it may cross 0 degrees. From -40
        // to 40, from is 320 and span is 80: a point at 10 degrees gives 50 and is inside, one at
        // 90 gives 130 and is outside. toDeg must not be below fromDeg.
        float from = std::fmod(fromDeg + 720.0f, 360.0f), span = toDeg - fromDeg;
        float rel = std::fmod(a - from + 720.0f, 360.0f);
        float sd = std::abs(glm::length(d) - r) - width * 0.5f;
        if (rel <= span) return sd;
        auto endPoint = [&](float deg) {
            float rad = glm::radians(deg);
            return c + vec2(std::cos(rad), -std::sin(rad)) * r;
        };
        // Beyond the span, the distance to the nearer end point closes the arc with round caps.
        float e =
            std::min(glm::length(p - endPoint(fromDeg)), glm::length(p - endPoint(toDeg))) - width * 0.5f;
        return std::max(sd, e);
    };
}
std::vector<vec2> starPoints(vec2 c, float outer, float inner, int points, float rotDeg = -90) {
    std::vector<vec2> pts;
    for (int i = 0; i < points * 2; ++i) {
        // Outer and inner corners alternate at equal angles, 36 degrees apart for five points.
        // With y down, the default of -90 puts the first outer point at the top.
        float a = glm::radians(rotDeg) + glm::pi<float>() * float(i) / float(points);
        float r = i % 2 == 0 ? outer : inner;
        pts.push_back(c + vec2(std::cos(a), std::sin(a)) * r);
    }
    return pts;
}
vec4 rgba(unsigned hex, float a = 1) {
    return {float((hex >> 16) & 0xff) / 255, float((hex >> 8) & 0xff) / 255, float(hex & 0xff) / 255, a};
}
vec4 shade(vec4 c, float k) {
    return {glm::clamp(glm::vec3(c) * k, 0.0f, 1.0f), c.a};
}

// A square picture painted back to front.
class Canvas2D {
public:
    // Layers build up in floats from full transparency, and bytes are made only in done(), so
    // rounding does not add up from layer to layer.
    explicit Canvas2D(int size = PictureLibrary::kSize)
        : img_(size, size), acc_(size_t(size) * size, vec4(0)) {}

    // A vec4 argument picks this overload over the template below, which expects something it can
    // call with a point.
    void fill(const Sdf& sd, vec4 colour) {
        fill(sd, [&](vec2) { return colour; });
    }
    // Colour from top to bottom of the picture.
    void fillGradient(const Sdf& sd, vec4 top, vec4 bottom, float y0 = 0, float y1 = PictureLibrary::kSize) {
        // Rows above y0 keep the top colour and rows below y1 the bottom one. The two must differ,
        // since their difference is the divisor.
        fill(sd,
             [&](vec2 p) { return glm::mix(top, bottom, std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f)); });
    }
    template <class F>
    void fill(const Sdf& sd, F colourAt) {
        const int n = img_.width;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                vec2 p(float(x) + 0.5f, float(y) + 0.5f);
                // Sampled at the pixel's centre, a distance of 0 covers half the pixel, 0.2 covers
                // 0.3 of it, and 0.5 or more leaves it untouched.
                float cover = std::clamp(0.5f - sd(p), 0.0f, 1.0f);
                if (cover <= 0) continue;
                vec4 src = colourAt(p);
                src.a *= cover;
                vec4& dst = acc_[size_t(y) * n + x];
                // Source-over blending with colours not multiplied by alpha, hence the division by
                // the resulting alpha. White at 0.5 over black at 0.5 gives alpha 0.75 and a grey
                // of 0.67.
                float outA = src.a + dst.a * (1 - src.a);
                glm::vec3 rgb = outA > 0
                                    ? (glm::vec3(src) * src.a + glm::vec3(dst) * dst.a * (1 - src.a)) / outA
                                    : glm::vec3(0);
                dst = vec4(rgb, outA);
            }
    }
    // The shape with a darker rim around it, the look of every picture in the game.
    void outlined(const Sdf& sd, vec4 colour, float rim = 4, vec4 rimColour = vec4(0, 0, 0, -1)) {
        // A negative alpha marks that no rim colour was given. The rim is filled as the whole
        // grown shape and not as a band, so it shows through a body colour that is partly
        // transparent.
        if (rimColour.a < 0) rimColour = shade(colour, 0.55f);
        fill(grow(sd, rim), rimColour);
        fill(sd, colour);
    }
    void shine(vec2 c, vec2 r, float alpha = 0.45f) { fill(ellipse(c, r), vec4(1, 1, 1, alpha)); }

    Bitmap done() {
        for (size_t i = 0; i < acc_.size(); ++i) {
            vec4 c = glm::clamp(acc_[i], 0.0f, 1.0f);
            img_.rgba[i * 4 + 0] = uint8_t(std::lround(c.r * 255));
            img_.rgba[i * 4 + 1] = uint8_t(std::lround(c.g * 255));
            img_.rgba[i * 4 + 2] = uint8_t(std::lround(c.b * 255));
            img_.rgba[i * 4 + 3] = uint8_t(std::lround(c.a * 255));
        }
        // The image is moved out, so the canvas is finished after this call.
        return std::move(img_);
    }

private:
    Bitmap img_;
    std::vector<vec4> acc_;
};

const vec4 kOutline = rgba(0x3a2a1a, 0.9f);
const vec4 kLeaf = rgba(0x3fae49);
const vec4 kStem = rgba(0x7a4a22);

vec4 chipColour(int n) {
    const auto* c = palette::chip(n);
    // Numbers without a chip in the palette come out white.
    return c ? c->color : vec4(1);
}

void leaf(Canvas2D& c, vec2 a, vec2 b, float width = 22) {
    vec2 mid = (a + b) * 0.5f, dir = glm::normalize(b - a), nrm(-dir.y, dir.x);
    float len = glm::length(b - a);
    // The leaf is the overlap of two equal circles whose centres lie r - width / 2 to either side
    // of the middle. For length 30 and width 22, r is (225 + 121) / 22 = 15.7, and both circles
    // pass through a and b. The two points must differ, or the direction cannot be normalised.
    float r = (len * len / 4 + width * width / 4) / width;  // circle through the tips and the leaf's side
    Sdf s = intersect(circle(mid + nrm * (r - width / 2), r), circle(mid - nrm * (r - width / 2), r));
    c.outlined(s, kLeaf, 3);
    c.fill(segment(a, mid, 2), shade(kLeaf, 0.7f));
}

Bitmap fruit(int n) {
    Canvas2D c;
    vec4 col = chipColour(n);
    switch (n) {
        case 1: {  // apple
            Sdf body = unite(circle({50, 72}, 34), circle({78, 72}, 34));
            body = subtract(body, circle({64, 30}, 10));
            // The stem goes down before the body, which then hides its lower end.
            c.fill(segment({64, 40}, {70, 18}, 6), kStem);
            c.outlined(body, col);
            c.shine({44, 58}, {9, 14});
            leaf(c, {70, 28}, {98, 16});
            break;
        }
        case 2:     // blueberries
        case 10: {  // blackberry cluster drawn as berries too, smaller and more
            const bool black = n == 10;
            // List order is paint order: a later berry and its rim cover the parts of earlier ones
            // they overlap.
            std::vector<std::pair<vec2, float>> berries =
                black ? std::vector<std::pair<vec2, float>>{{{52, 60}, 16}, {{76, 60}, 16}, {{40, 80}, 16},
                                                            {{64, 82}, 16}, {{88, 80}, 16}, {{52, 102}, 15},
                                                            {{76, 102}, 15}}
                      : std::vector<std::pair<vec2, float>>{{{44, 76}, 24}, {{84, 76}, 24}, {{64, 48}, 22}};
            if (black) leaf(c, {64, 44}, {88, 20});
            for (auto& [p, r] : berries) {
                c.outlined(circle(p, r), col, 3, black ? rgba(0x000000, 0.9f) : shade(col, 0.5f));
                // Highlight and offset scale with the berry: radius 24 puts a spot of about 6.7
                // pixels 8.4 up and to the left.
                c.shine(p + vec2(-r * 0.35f, -r * 0.35f), vec2(r * 0.28f), black ? 0.5f : 0.4f);
                if (!black)
                    c.fill(polygon(starPoints(p + vec2(r * 0.25f, -r * 0.05f), 6, 2.5f, 5)),
                           shade(col, 0.45f));
            }
            break;
        }
        case 3: {  // garlic bulb
            Sdf bulb = unite(ellipse({64, 80}, {38, 32}), polygon({{52, 58}, {76, 58}, {64, 22}}));
            c.outlined(bulb, col, 4, rgba(0x9c9486));
            c.fill(segment({64, 54}, {50, 106}, 2.5f), rgba(0xc9c2b2));
            c.fill(segment({64, 54}, {78, 106}, 2.5f), rgba(0xc9c2b2));
            c.fill(segment({60, 110}, {68, 110}, 6), rgba(0xb8a98c));
            c.shine({46, 76}, {7, 12});
            break;
        }
        case 4: {  // lemon
            // The ellipse spans x from 20 to 108, and the two small circles push the tips out to
            // 15 and 113.
            Sdf body = unite(ellipse({64, 72}, {44, 32}), unite(circle({22, 72}, 7), circle({106, 72}, 7)));
            c.outlined(body, col, 4, rgba(0xb59a00));
            c.shine({48, 60}, {14, 7});
            leaf(c, {64, 42}, {90, 24});
            break;
        }
        case 5: {  // pear
            // The four-sided piece fills the notches at the waist where the two circles meet.
            Sdf body = unite(circle({64, 86}, 32),
                             unite(circle({64, 50}, 20), polygon({{46, 56}, {82, 56}, {94, 84}, {34, 84}})));
            c.fill(segment({64, 32}, {70, 14}, 6), kStem);
            c.outlined(body, col);
            c.shine({50, 80}, {8, 14});
            leaf(c, {68, 22}, {94, 18});
            break;
        }
        case 6: {  // peach
            Sdf body = unite(circle({52, 74}, 34), circle({76, 74}, 34));
            c.outlined(body, col);
            // The crease is the right-hand side of a circle centred at 42, so it bulges towards x
            // = 72.
            c.fill(arc({42, 70}, 30, 3, -40, 40), shade(col, 0.7f));
            c.shine({44, 60}, {8, 12});
            leaf(c, {64, 40}, {40, 18});
            break;
        }
        case 7: {  // grapes
            c.fill(segment({64, 30}, {60, 12}, 5), kStem);
            leaf(c, {64, 28}, {96, 22});
            const vec2 ps[] = {{40, 44}, {64, 44}, {88, 44}, {52, 66}, {76, 66},
                               {64, 88}, {40, 66}, {88, 66}, {64, 108}};
            for (int i = 0; i < 9; ++i) {
                // Two positions are passed over, which leaves rows of 3, 2, 1 and 1.
                if (i == 6 || i == 7) continue;
                c.outlined(circle(ps[i], 14), col, 3);
                c.shine(ps[i] + vec2(-5, -5), vec2(4));
            }
            break;
        }
        case 8: {  // plum
            Sdf body = ellipse({64, 72}, {36, 40});
            c.fill(segment({64, 34}, {66, 16}, 5), kStem);
            c.outlined(body, col);
            c.fill(arc({90, 72}, 34, 3, 140, 220), shade(col, 0.7f));
            c.shine({50, 60}, {8, 14});
            leaf(c, {66, 22}, {40, 14});
            break;
        }
        case 9: {  // orange
            c.outlined(circle({64, 72}, 40), col);
            for (vec2 d : {vec2(48, 60), vec2(80, 66), vec2(60, 88), vec2(86, 90), vec2(42, 84)})
                c.fill(circle(d, 2.2f), shade(col, 0.8f));
            c.shine({46, 56}, {10, 13});
            c.fill(circle({64, 34}, 4), kStem);
            leaf(c, {66, 32}, {94, 20});
            break;
        }
        default:
            // Any other number gets a plain disc in whatever chipColour() gives for it.
            c.outlined(circle({64, 64}, 40), col);
    }
    return c.done();
}

Bitmap symbol(int n) {
    Canvas2D c;
    const vec2 m(64, 64);
    // Each case must set this. A symbol added to the palette without a case here would leave it
    // empty, and the fill below would throw std::bad_function_call.
    Sdf s;
    // The range is checked before the table is indexed with n - 1, and a number outside 1 to 10
    // falls back to the circle.
    switch (n >= 1 && n <= 10 ? palette::kChips[size_t(n - 1)].symbol : palette::Symbol::Circle) {
        case palette::Symbol::Circle:
            s = circle(m, 34);
            break;
        case palette::Symbol::Square:
            s = roundRect({32, 32}, {96, 96}, 6);
            break;
        case palette::Symbol::Triangle:
            s = polygon({{64, 22}, {104, 98}, {24, 98}});
            break;
        case palette::Symbol::Diamond:
            s = polygon({{64, 18}, {104, 64}, {64, 110}, {24, 64}});
            break;
        case palette::Symbol::Star:
            s = polygon(starPoints(m + vec2(0, 4), 44, 19, 5));
            break;
        case palette::Symbol::Heart:
            s = unite(unite(circle({46, 52}, 20), circle({82, 52}, 20)),
                      polygon({{28, 60}, {100, 60}, {64, 104}}));
            break;
        case palette::Symbol::Moon:
            // The second disc is shifted right and up, leaving a crescent thickest at the lower
            // left.
            s = subtract(circle(m, 38), circle(m + vec2(20, -14), 32));
            break;
        case palette::Symbol::Ring:
            s = ring(m, 28, 16);
            break;
        case palette::Symbol::Plus:
            s = unite(roundRect({52, 22}, {76, 106}, 4), roundRect({22, 52}, {106, 76}, 4));
            break;
        case palette::Symbol::Bolt:
            s = polygon({{74, 14}, {34, 72}, {60, 72}, {50, 114}, {94, 52}, {68, 52}});
            break;
    }
    // A dark halo 7 pixels wide sits under the white mark, so it stands out on light and dark
    // backgrounds alike.
    c.fill(grow(s, 7), vec4(0, 0, 0, 0.55f));
    c.fill(s, vec4(1, 1, 1, 0.95f));
    return c.done();
}

Bitmap slashed(Bitmap base, bool off) {
    if (!off) return base;
    // Recomposite: the base first, then the slash over it.
    Bitmap out = base;
    // The slash needs its own canvas because the base is already turned into bytes. Both pictures
    // must have the same size, as one index walks through the two.
    Canvas2D slash;
    slash.fill(segment({24, 24}, {104, 104}, 18), rgba(0x5a1010));
    slash.fill(segment({24, 24}, {104, 104}, 10), rgba(0xe53935));
    Bitmap s = slash.done();
    for (size_t i = 0; i < out.rgba.size(); i += 4) {
        float sa = s.rgba[i + 3] / 255.0f, da = out.rgba[i + 3] / 255.0f;
        // The same source-over blend as in Canvas2D::fill, here on bytes: where the slash is
        // opaque, its colour replaces the base.
        float oa = sa + da * (1 - sa);
        for (int k = 0; k < 3; ++k) {
            float v = oa > 0 ? (s.rgba[i + k] * sa + out.rgba[i + k] * da * (1 - sa)) / oa : 0;
            out.rgba[i + k] = uint8_t(std::clamp(v, 0.0f, 255.0f));
        }
        out.rgba[i + 3] = uint8_t(std::clamp(oa * 255.0f, 0.0f, 255.0f));
    }
    return out;
}

const vec4 kIcon = rgba(0xffffff);
const vec4 kIconRim = rgba(0x2d3e63);

Bitmap speaker(bool off) {
    Canvas2D c;
    Sdf body = unite(roundRect({22, 48}, {50, 80}, 4), polygon({{40, 50}, {70, 24}, {70, 104}, {40, 78}}));
    Sdf waves = unite(arc({66, 64}, 20, 8, -45, 45), arc({66, 64}, 36, 8, -45, 45));
    // Turned off, the speaker loses its waves before the slash is laid over it. Joining the parts
    // before outlining keeps rims from crossing the body.
    Sdf all = off ? body : unite(body, waves);
    c.outlined(all, kIcon, 5, kIconRim);
    return slashed(c.done(), off);
}

Bitmap music(bool off) {
    Canvas2D c;
    Sdf note = unite(unite(ellipse({40, 92}, {16, 12}), ellipse({88, 84}, {16, 12})),
                     unite(unite(segment({54, 92}, {54, 30}, 8), segment({102, 84}, {102, 22}, 8)),
                           polygon({{50, 28}, {106, 16}, {106, 34}, {50, 46}})));
    c.outlined(note, kIcon, 5, kIconRim);
    return slashed(c.done(), off);
}

Bitmap vibration(bool off) {
    Canvas2D c;
    // The screen is a real hole, and the rim of 5 also grows into it, leaving x from 55 to 73
    // open.
    Sdf phone = subtract(roundRect({42, 20}, {86, 108}, 10), roundRect({50, 32}, {78, 92}, 3));
    Sdf buzz = unite(unite(segment({28, 44}, {20, 56}, 6), segment({20, 56}, {28, 68}, 6)),
                     unite(segment({100, 44}, {108, 56}, 6), segment({108, 56}, {100, 68}, 6)));
    Sdf all =
        off ? phone
            : unite(phone,
                    unite(buzz, unite(segment({28, 68}, {20, 80}, 6), segment({100, 68}, {108, 80}, 6))));
    c.outlined(all, kIcon, 5, kIconRim);
    return slashed(c.done(), off);
}

Bitmap coin() {
    Canvas2D c;
    c.outlined(circle({64, 64}, 46), rgba(0xf6c026), 5, rgba(0xa86b00));
    c.fill(ring({64, 64}, 36, 4), rgba(0xd9971a));
    // Centred 2 pixels low because a star with its point up reaches less far down: this one spans
    // y from 44 to about 84, which balances around 64.
    c.fill(polygon(starPoints({64, 66}, 22, 10, 5)), rgba(0xffe07a));
    c.shine({46, 44}, {10, 6}, 0.5f);
    return c.done();
}

Bitmap jar() {
    Canvas2D c;
    c.outlined(roundRect({28, 34}, {100, 114}, 18), rgba(0xcfe9f7, 0.85f), 4, rgba(0x5b7d95));
    // The lid is painted second so that it covers the top edge of the glass.
    c.outlined(roundRect({36, 18}, {92, 36}, 5), rgba(0xd0463b), 3, rgba(0x7d1f18));
    c.shine({44, 70}, {5, 22}, 0.6f);
    return c.done();
}

Bitmap hammer() {
    Canvas2D c;
    c.outlined(segment({44, 108}, {78, 52}, 12), rgba(0xb9783f), 4, rgba(0x5a3617));
    Sdf head = polygon({{50, 38}, {84, 18}, {106, 56}, {72, 76}});
    c.outlined(head, rgba(0x9aa5b1), 4, rgba(0x3c4650));
    c.shine({76, 38}, {10, 5}, 0.5f);
    return c.done();
}

Bitmap hand() {
    Canvas2D c;
    const vec4 skin = rgba(0xffcc9a), rim = rgba(0x9a5a2c);
    Sdf palm = roundRect({36, 60}, {92, 112}, 18);
    Sdf fingers = unite(unite(segment({44, 64}, {44, 30}, 14), segment({58, 62}, {58, 20}, 14)),
                        unite(segment({72, 62}, {72, 22}, 14), segment({86, 66}, {86, 34}, 13)));
    Sdf thumb = segment({40, 88}, {20, 64}, 15);
    // One outline round the joined shape; outlining the fingers one by one would draw rims across
    // the palm.
    c.outlined(unite(palm, unite(fingers, thumb)), skin, 4, rim);
    return c.done();
}

Bitmap renew() {
    Canvas2D c;
    const vec4 col = rgba(0x4cc3ff), rim = rgba(0x124a78);
    // Each half is an arc of 140 degrees with a triangle at its end. The upper one points down on
    // the left and the lower one up on the right, so both turn counter-clockwise.
    Sdf arrows = unite(unite(arc({64, 64}, 34, 14, 20, 160), polygon({{14, 58}, {46, 58}, {30, 84}})),
                       unite(arc({64, 64}, 34, 14, 200, 340), polygon({{82, 70}, {114, 70}, {98, 44}})));
    c.outlined(arrows, col, 4, rim);
    return c.done();
}

Bitmap star() {
    Canvas2D c;
    c.outlined(polygon(starPoints({64, 68}, 54, 24, 5)), rgba(0xffd23f), 5, rgba(0xb07a00));
    c.shine({52, 54}, {8, 5}, 0.5f);
    return c.done();
}

Bitmap lock() {
    Canvas2D c;
    // The rectangle cuts away the ring's lower half, and the posts carry on from its cut ends at x
    // = 64 - 24 and 64 + 24 with the same width of 12. The body, painted later, hides their feet.
    Sdf shackle = subtract(ring({64, 54}, 24, 12), roundRect({20, 54}, {108, 120}, 0));
    Sdf posts = unite(segment({40, 54}, {40, 66}, 12), segment({88, 54}, {88, 66}, 12));
    c.outlined(unite(shackle, posts), rgba(0xb8c2cc), 4, rgba(0x46505a));
    c.outlined(roundRect({26, 62}, {102, 116}, 12), rgba(0xf2b233), 4, rgba(0x8a5a00));
    c.fill(unite(circle({64, 84}, 8), polygon({{58, 86}, {70, 86}, {66, 104}, {62, 104}})), rgba(0x6b4300));
    return c.done();
}

Bitmap adBadge() {
    Canvas2D c;
    c.outlined(roundRect({14, 30}, {114, 98}, 16), rgba(0xff7a1a), 4, rgba(0x8a3600));
    c.fill(polygon({{50, 44}, {88, 64}, {50, 84}}), rgba(0xffffff));
    return c.done();
}

Bitmap sparkle() {
    Canvas2D c;
    c.fill(circle({64, 64}, 30), vec4(1, 0.95f, 0.6f, 0.25f));
    c.fill(polygon(starPoints({64, 64}, 56, 12, 4)), rgba(0xfff4b0));
    // Turned by 45 degrees, the small star's points fall between those of the large one.
    c.fill(polygon(starPoints({64, 64}, 30, 8, 4, -45)), rgba(0xffffff));
    return c.done();
}

Bitmap gear() {
    Canvas2D c;
    Sdf g = circle({64, 64}, 34);
    for (int i = 0; i < 8; ++i) {
        float a = glm::two_pi<float>() * float(i) / 8;
        vec2 d(std::cos(a), std::sin(a)), n(-d.y, d.x);
        // Each tooth starts at radius 30, inside the hub of 34, so no gap shows, and narrows from
        // 20 to 14 pixels wide at radius 50. The centre hole is cut once all teeth are joined.
        vec2 b = vec2(64) + d * 30.0f, t = vec2(64) + d * 50.0f;
        g = unite(g, polygon({b - n * 10.0f, t - n * 7.0f, t + n * 7.0f, b + n * 10.0f}));
    }
    g = subtract(g, circle({64, 64}, 14));
    c.outlined(g, kIcon, 5, kIconRim);
    return c.done();
}

Bitmap button() {
    Canvas2D c;
    c.fill(roundRect({6, 14}, {122, 120}, 22), rgba(0x2e7d32));
    // The face ends 8 pixels above the dark slab behind it, which shows as the button's lower
    // edge. The gradient runs over the face's own height, 8 to 112.
    c.fillGradient(roundRect({6, 8}, {122, 112}, 22), rgba(0x8be06b), rgba(0x43a047), 8, 112);
    c.fill(roundRect({18, 16}, {110, 44}, 12), vec4(1, 1, 1, 0.25f));
    return c.done();
}

Bitmap ball() {
    Canvas2D c;
    c.outlined(circle({64, 64}, 46), rgba(0x42a5f5), 4, rgba(0x0d47a1));
    c.fill(arc({64, 64}, 46, 6, 200, 340), rgba(0x1e88e5));
    c.shine({48, 46}, {12, 9}, 0.55f);
    return c.done();
}

Bitmap heart() {
    Canvas2D c;
    Sdf s =
        unite(unite(circle({44, 50}, 24), circle({84, 50}, 24)), polygon({{22, 60}, {106, 60}, {64, 110}}));
    c.outlined(s, rgba(0xff4d6d), 4, rgba(0x8a1030));
    c.shine({40, 42}, {8, 6}, 0.5f);
    return c.done();
}

Bitmap check() {
    Canvas2D c;
    // Both strokes share the point 54, 94, where their round caps form a smooth corner.
    c.outlined(unite(segment({26, 66}, {54, 94}, 16), segment({54, 94}, {104, 36}, 16)), rgba(0x66d46a), 4,
               rgba(0x1b5e20));
    return c.done();
}

Bitmap closeIcon() {
    Canvas2D c;
    c.outlined(circle({64, 64}, 50), rgba(0xe53935), 4, rgba(0x7f0000));
    c.fill(unite(segment({44, 44}, {84, 84}, 14), segment({84, 44}, {44, 84}, 14)), kIcon);
    return c.done();
}

Bitmap arrow() {
    Canvas2D c;
    // The shaft runs to x = 80, past the head's base at 72, so the two join without a seam.
    c.outlined(unite(roundRect({18, 52}, {80, 76}, 6), polygon({{72, 28}, {112, 64}, {72, 100}})), kIcon, 5,
               kIconRim);
    return c.done();
}

Bitmap house() {
    Canvas2D c;
    c.outlined(polygon({{14, 62}, {64, 18}, {114, 62}}), rgba(0xd9534f), 4, rgba(0x7a1f1c));
    // The walls go over the roof's lower edge, then the door and window over the walls.
    c.outlined(roundRect({28, 60}, {100, 114}, 4), rgba(0xfff3d6), 4, rgba(0x8a6d3b));
    c.fill(roundRect({54, 80}, {74, 114}, 3), rgba(0x8d5a2b));
    c.fill(roundRect({80, 72}, {94, 86}, 2), rgba(0x7fc8f8));
    return c.done();
}

Bitmap tree() {
    Canvas2D c;
    c.outlined(roundRect({56, 70}, {72, 118}, 4), rgba(0x8d5a2b), 3, rgba(0x4a2c10));
    // The crown is painted after the trunk and hides its top; the red fruit comes last.
    c.outlined(unite(unite(circle({64, 44}, 30), circle({40, 64}, 22)), circle({88, 64}, 22)), rgba(0x4caf50),
               4, rgba(0x1b5e20));
    for (vec2 p : {vec2(50, 40), vec2(76, 50), vec2(60, 66), vec2(90, 68), vec2(38, 66)})
        c.outlined(circle(p, 6), rgba(0xe53935), 2, rgba(0x7f0000));
    return c.done();
}

Bitmap plainCircle() {
    Canvas2D c;
    c.fill(circle({64, 64}, 62), vec4(1));
    return c.done();
}

}  // namespace

PictureLibrary::PictureLibrary() {
    for (int n = 1; n <= 10; ++n) {
        // n is captured by value because the painter runs long after the loop has ended.
        painters_["fruit_" + std::to_string(n)] = [n] { return fruit(n); };
        painters_[palette::symbolPicture(n)] = [n] { return symbol(n); };
    }
    painters_["coin"] = coin;
    painters_["jar"] = jar;
    painters_["hammer"] = hammer;
    painters_["hand"] = hand;
    painters_["renew"] = renew;
    painters_["star"] = star;
    painters_["lock"] = lock;
    painters_["ad_badge"] = adBadge;
    painters_["sparkle"] = sparkle;
    painters_["gear"] = gear;
    // On and off are separate names, so each state is painted and cached as a picture of its own.
    painters_["sound_on"] = [] { return speaker(false); };
    painters_["sound_off"] = [] { return speaker(true); };
    painters_["music_on"] = [] { return music(false); };
    painters_["music_off"] = [] { return music(true); };
    painters_["vibration_on"] = [] { return vibration(false); };
    painters_["vibration_off"] = [] { return vibration(true); };
    painters_["button"] = button;
    painters_["circle"] = plainCircle;
    painters_["ball"] = ball;
    painters_["heart"] = heart;
    painters_["check"] = check;
    painters_["close"] = closeIcon;
    painters_["arrow"] = arrow;
    painters_["house"] = house;
    painters_["tree"] = tree;
}

const Bitmap* PictureLibrary::get(const std::string& name) {
    auto it = cache_.find(name);
    if (it != cache_.end()) return &it->second;
    auto p = painters_.find(name);
    // An unknown name gives null and adds nothing to the cache.
    if (p == painters_.end()) return nullptr;
    return &cache_.emplace(name, p->second()).first->second;
}

std::vector<std::string> PictureLibrary::names() const {
    std::vector<std::string> out;
    for (auto& [k, v] : painters_) out.push_back(k);
    return out;
}

std::optional<glm::vec2> PictureLibrary::size(const std::string& name) {
    // Answered without painting: the painters all use the canvas's default size, so known pictures
    // share one size.
    if (!knows(name)) return std::nullopt;
    return glm::vec2(kSize);
}

}  // namespace pf
