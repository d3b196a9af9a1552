#include "art/App_Icon.h"

#include <cmath>
#include <vector>

#include "art/Chip_Palette.h"
#include "platform/picture/Canvas.h"

namespace game {

using namespace pf::paint;

namespace {

// A flat hexagon seen from a little above: the chip's top face.
std::vector<vec2> Hexagon(vec2 c, vec2 r) {
    std::vector<vec2> pts;
    for (int i = 0; i < 6; ++i) {
        const float a = float(i) * 3.14159265f / 3.0f;
        pts.push_back(c + vec2(std::cos(a) * r.x, std::sin(a) * r.y));
    }
    return pts;
}

vec4 Chip_Colour(int n, vec4 otherwise) {
    const auto* c = palette::chip(n);
    return c ? c->color : otherwise;
}

}  // namespace

pf::Bitmap Paint_App_Icon(int size) {
    Canvas c(size);
    const float k = float(size) / 512.0f;  // drawn on a 512 grid
    auto at = [k](float x, float y) { return vec2(x, y) * k; };
    c.fillGradient(roundRect(at(0, 0), at(512, 512), 0), rgba(0x4fb3ef), rgba(0x1c6fb3), 0, float(size));
    // The isle and its shallows.
    c.fill(ellipse(at(256, 380), at(190, 62)), rgba(0x7fd0f5, 0.6f));
    c.fill(ellipse(at(256, 372), at(160, 48)), rgba(0xf1d39a));
    c.fill(ellipse(at(256, 366), at(150, 38)), rgba(0xf7e2b3));
    // Three chips, bottom first, each a side band under its top face.
    const int colours[] = {1, 5, 4};  // red, green, yellow
    const vec2 r = at(112, 46);
    const float thick = 34 * k;
    for (int i = 0; i < 3; ++i) {
        const vec4 col = Chip_Colour(colours[i], rgba(0xe24a3b));
        const vec2 centre = at(256, 330 - 62 * float(i));
        std::vector<vec2> side = {centre + vec2(-r.x, 0), centre + vec2(-r.x, thick),
                                  centre + vec2(-r.x * 0.5f, r.y + thick), centre + vec2(r.x * 0.5f, r.y + thick),
                                  centre + vec2(r.x, thick), centre + vec2(r.x, 0)};
        c.fill(polygon(side), shade(col, 0.62f));
        c.fill(polygon(Hexagon(centre, r)), col);
        c.fill(polygon(Hexagon(centre + vec2(0, -4 * k), r * 0.72f)), shade(col, 1.12f));
    }
    return c.done();
}

}  // namespace game
