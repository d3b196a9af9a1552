/*
 * Paints the game's pictures in code and registers each one by name with the picture library. A
 * painter opens a Canvas, builds shapes as distance fields, joins or cuts them, fills or outlines
 * them, and returns the finished bitmap. Coordinates are those of a 128 by 128 square with y
 * running downward, except in the splash scene, which uses 512. Later strokes cover earlier ones,
 * so the order of calls within a painter is part of the drawing. Parts are usually united before
 * they are outlined, since outlining them one by one would draw rims across the joins.
 * Register_Game_Pictures at the end ties the names to the painters.
 */
#include "art/Game_Pictures.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "art/Chip_Palette.h"
#include "platform/picture/Canvas.h"
#include "platform/picture/PictureLibrary.h"

namespace game {
namespace {

using namespace pf::paint;
using pf::Bitmap;

const vec4 kOutline = rgba(0x3a2a1a, 0.9f);
// Shared by the fruit leaves and the splash scene's palm, so a change here alters both.
const vec4 kLeaf = rgba(0x3fae49);
const vec4 kStem = rgba(0x7a4a22);

// Opaque white stands in for a number outside the palette, so callers need no null check.
vec4 chipColour(int n) {
    const auto* c = palette::chip(n);
    return c ? c->color : vec4(1);
}

// Draws a pointed leaf from its base a to its tip b as the overlap of two equal circles. The two
// points must differ, because the direction is found by dividing by their distance.
void leaf(Canvas& c, vec2 a, vec2 b, float width = 22) {
    vec2 mid = (a + b) * 0.5f, dir = glm::normalize(b - a), nrm(-dir.y, dir.x);
    float len = glm::length(b - a);
    // For a length of 40 and a width of 20 this gives (400 + 100) / 20 = 25. The centres then lie
    // 15 to either side of the middle, so each tip is at distance 25 from both (15, 20, 25), and
    // each circle reaches 10 past the middle.
    float r = (len * len / 4 + width * width / 4) / width;  // circle through the tips and the leaf's side
    Sdf s = intersect(circle(mid + nrm * (r - width / 2), r), circle(mid - nrm * (r - width / 2), r));
    c.outlined(s, kLeaf, 3);
    // The vein runs from the base to the middle only, which leaves the tip plain.
    c.fill(segment(a, mid, 2), shade(kLeaf, 0.7f));
}

// Picks the drawing by chip-colour number and tints it from the palette, so a fruit follows its
// chip if the palette changes. Stems go down before the body that hides their foot, and most
// leaves go on last.
Bitmap fruit(int n) {
    Canvas c;
    // Red's chip is a vermillion that sits near Orange's; its apple takes a true red, so the two
    // fruits never look alike.
    vec4 col = n == 1 ? rgba(0xD3202F) : chipColour(n);
    switch (n) {
        case 1: {  // apple
            Sdf body = unite(circle({50, 72}, 34), circle({78, 72}, 34));
            body = subtract(body, circle({64, 30}, 10));
            // Painted before the body, which covers the lower end of the stem.
            c.fill(segment({64, 40}, {70, 18}, 6), kStem);
            c.outlined(body, col);
            c.shine({44, 58}, {9, 14});
            leaf(c, {70, 28}, {98, 16});
            break;
        }
        case 2:     // blueberries
        case 10: {  // blackberry cluster drawn as berries too, smaller and more
            const bool black = n == 10;
            // Each entry is a centre and a radius. Neighbouring berries overlap and are painted in
            // list order, so reordering the list changes which ones lie in front.
            std::vector<std::pair<vec2, float>> berries =
                black ? std::vector<std::pair<vec2, float>>{{{52, 60}, 16}, {{76, 60}, 16}, {{40, 80}, 16},
                                                            {{64, 82}, 16}, {{88, 80}, 16}, {{52, 102}, 15},
                                                            {{76, 102}, 15}}
                      : std::vector<std::pair<vec2, float>>{{{44, 76}, 24}, {{84, 76}, 24}, {{64, 48}, 22}};
            // The leaf comes before the berries here, so that the cluster covers its base.
            if (black) leaf(c, {64, 44}, {88, 20});
            for (auto& [p, r] : berries) {
                c.outlined(circle(p, r), col, 3, black ? rgba(0x000000, 0.9f) : shade(col, 0.5f));
                // The highlight scales with the berry: a radius of 24 puts it 8.4 up and to the
                // left, with a radius of about 6.7.
                c.shine(p + vec2(-r * 0.35f, -r * 0.35f), vec2(r * 0.28f), black ? 0.5f : 0.4f);
                // Only the blueberries get the small five-pointed crown.
                if (!black)
                    c.fill(polygon(starPoints(p + vec2(r * 0.25f, -r * 0.05f), 6, 2.5f, 5)),
                           shade(col, 0.45f));
            }
            break;
        }
        case 3: {  // garlic bulb
            // The ellipse is the bulb, and a triangle with its point at the top forms the neck.
            Sdf bulb = unite(ellipse({64, 80}, {38, 32}), polygon({{52, 58}, {76, 58}, {64, 22}}));
            // The body takes the palette's white, so the rim is given as a grey of its own.
            c.outlined(bulb, col, 4, rgba(0x9c9486));
            c.fill(segment({64, 54}, {50, 106}, 2.5f), rgba(0xc9c2b2));
            c.fill(segment({64, 54}, {78, 106}, 2.5f), rgba(0xc9c2b2));
            c.fill(segment({60, 110}, {68, 110}, 6), rgba(0xb8a98c));
            c.shine({46, 76}, {7, 12});
            break;
        }
        case 4: {  // lemon
            // The ellipse spans x from 20 to 108 and the small end circles reach 15 and 113, so
            // each end sticks out by 5 as a nub.
            Sdf body = unite(ellipse({64, 72}, {44, 32}), unite(circle({22, 72}, 7), circle({106, 72}, 7)));
            c.outlined(body, col, 4, rgba(0xb59a00));
            c.shine({48, 60}, {14, 7});
            leaf(c, {64, 42}, {90, 24});
            break;
        }
        case 5: {  // pear
            // A large and a small circle, with a four-sided piece bridging the waist between them.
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
            // The crease is part of a circle centred left of the middle. At angle 0 it passes
            // through x = 42 + 30 = 72.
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
                // Entries 6 and 7 are the outer places of the second row and are passed over, so
                // rows of 3, 2, 1 and 1 berries remain. The skip goes by index, so inserting
                // entries earlier in the list would drop other berries.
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
            // The crease bends the other way from the peach's: its centre is on the right, and at
            // 180 degrees it passes through x = 90 - 34 = 56.
            c.fill(arc({90, 72}, 34, 3, 140, 220), shade(col, 0.7f));
            c.shine({50, 60}, {8, 14});
            leaf(c, {66, 22}, {40, 14});
            break;
        }
        case 9: {  // orange
            c.outlined(circle({64, 72}, 40), col);
            // Five small pores in a slightly darker tone keep the fruit from looking like a plain
            // ball.
            for (vec2 d : {vec2(48, 60), vec2(80, 66), vec2(60, 88), vec2(86, 90), vec2(42, 84)})
                c.fill(circle(d, 2.2f), shade(col, 0.8f));
            c.shine({46, 56}, {10, 13});
            c.fill(circle({64, 34}, 4), kStem);
            leaf(c, {66, 32}, {94, 20});
            break;
        }
        default:
            // A number outside 1 to 10 still yields a picture, a plain disc in chipColour's white.
            c.outlined(circle({64, 64}, 40), col);
    }
    return c.done();
}

// Paints the mark that tells chip colours apart without relying on hue. The shape comes from the
// palette's table, so assigning another symbol there changes this picture too.
Bitmap symbol(int n) {
    Canvas c;
    const vec2 m(64, 64);
    Sdf s;
    // The range is tested before the table is indexed at n - 1. Other numbers fall back to the
    // circle.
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
            // Cutting away a smaller disc shifted up and to the right leaves a crescent that is
            // thickest at the lower left.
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
    // A half-transparent black copy, grown by 7, goes under the white symbol. It gives the mark a
    // dark edge on pale chips, while the white itself shows on dark ones. Filled in the other
    // order, it would darken the symbol.
    c.fill(grow(s, 7), vec4(0, 0, 0, 0.55f));
    c.fill(s, vec4(1, 1, 1, 0.95f));
    return c.done();
}

// Turns an icon into its "off" form, or hands it back unchanged. The stroke is painted on a canvas
// of its own and laid over the finished bitmap, so it crosses the icon's rim as well.
Bitmap slashed(Bitmap base, bool off) {
    if (!off) return base;
    Canvas slash;
    slash.fill(segment({24, 24}, {104, 104}, 18), rgba(0x5a1010));
    // Narrower than the dark stroke beneath it, which therefore shows as an edge along both sides.
    slash.fill(segment({24, 24}, {104, 104}, 10), rgba(0xe53935));
    return over(std::move(base), slash.done());
}

// Shared by the settings icons, the gear and the arrow so that they look like one set; the close
// icon's cross uses the white too.
const vec4 kIcon = rgba(0xffffff);
const vec4 kIconRim = rgba(0x2d3e63);

Bitmap speaker(bool off) {
    Canvas c;
    Sdf body = unite(roundRect({22, 48}, {50, 80}, 4), polygon({{40, 50}, {70, 24}, {70, 104}, {40, 78}}));
    // Both arcs share one centre and open to the right, away from the cone.
    Sdf waves = unite(arc({66, 64}, 20, 8, -45, 45), arc({66, 64}, 36, 8, -45, 45));
    // The muted speaker loses its sound waves as well as gaining the slash, so the two states
    // differ in outline too.
    Sdf all = off ? body : unite(body, waves);
    c.outlined(all, kIcon, 5, kIconRim);
    return slashed(c.done(), off);
}

// The note is the same in both states, and only the slash tells them apart.
Bitmap music(bool off) {
    Canvas c;
    Sdf note = unite(unite(ellipse({40, 92}, {16, 12}), ellipse({88, 84}, {16, 12})),
                     unite(unite(segment({54, 92}, {54, 30}, 8), segment({102, 84}, {102, 22}, 8)),
                           polygon({{50, 28}, {106, 16}, {106, 34}, {50, 46}})));
    c.outlined(note, kIcon, 5, kIconRim);
    return slashed(c.done(), off);
}

Bitmap vibration(bool off) {
    Canvas c;
    // The screen is cut out of the body, so whatever lies behind the icon shows through it.
    Sdf phone = subtract(roundRect({42, 20}, {86, 108}, 10), roundRect({50, 32}, {78, 92}, 3));
    Sdf buzz = unite(unite(segment({28, 44}, {20, 56}, 6), segment({20, 56}, {28, 68}, 6)),
                     unite(segment({100, 44}, {108, 56}, 6), segment({108, 56}, {100, 68}, 6)));
    // When on, a third stroke on each side continues from where the chevron ends, at (28, 68) and
    // (100, 68), and makes a zigzag. When off, the phone stands alone under the slash.
    Sdf all =
        off ? phone
            : unite(phone,
                    unite(buzz, unite(segment({28, 68}, {20, 80}, 6), segment({100, 68}, {108, 80}, 6))));
    c.outlined(all, kIcon, 5, kIconRim);
    return slashed(c.done(), off);
}

Bitmap coin() {
    Canvas c;
    c.outlined(circle({64, 64}, 46), rgba(0xf6c026), 5, rgba(0xa86b00));
    // The inner ring and the star lie on top of the outlined disc in lighter and darker golds,
    // which gives a stamped look without further outlines.
    c.fill(ring({64, 64}, 36, 4), rgba(0xd9971a));
    c.fill(polygon(starPoints({64, 66}, 22, 10, 5)), rgba(0xffe07a));
    c.shine({46, 44}, {10, 6}, 0.5f);
    return c.done();
}

Bitmap jar() {
    Canvas c;
    // The glass is slightly transparent, so the background tints it.
    c.outlined(roundRect({28, 34}, {100, 114}, 18), rgba(0xcfe9f7, 0.85f), 4, rgba(0x5b7d95));
    // The lid reaches down to y = 36 while the glass begins at 34. Painted second, it hides the
    // glass's top edge.
    c.outlined(roundRect({36, 18}, {92, 36}, 5), rgba(0xd0463b), 3, rgba(0x7d1f18));
    c.shine({44, 70}, {5, 22}, 0.6f);
    return c.done();
}

Bitmap hammer() {
    Canvas c;
    // The handle goes first: its upper end at (78, 52) lies inside the head, which then covers it.
    c.outlined(segment({44, 108}, {78, 52}, 12), rgba(0xb9783f), 4, rgba(0x5a3617));
    Sdf head = polygon({{50, 38}, {84, 18}, {106, 56}, {72, 76}});
    c.outlined(head, rgba(0x9aa5b1), 4, rgba(0x3c4650));
    c.shine({76, 38}, {10, 5}, 0.5f);
    return c.done();
}

Bitmap hand() {
    Canvas c;
    const vec4 skin = rgba(0xffcc9a), rim = rgba(0x9a5a2c);
    Sdf palm = roundRect({36, 60}, {92, 112}, 18);
    // The fingers' lower ends lie below the palm's top edge at y = 60, so the union has no gaps
    // and a single rim runs around the whole hand.
    Sdf fingers = unite(unite(segment({44, 64}, {44, 30}, 14), segment({58, 62}, {58, 20}, 14)),
                        unite(segment({72, 62}, {72, 22}, 14), segment({86, 66}, {86, 34}, 13)));
    Sdf thumb = segment({40, 88}, {20, 64}, 15);
    c.outlined(unite(palm, unite(fingers, thumb)), skin, 4, rim);
    return c.done();
}

Bitmap renew() {
    Canvas c;
    const vec4 col = rgba(0x4cc3ff), rim = rgba(0x124a78);
    // Two arcs of 140 degrees with gaps of 40 between them, each with an arrowhead. The second
    // arrow is the first turned half round (64, 64): the tip at (30, 84) becomes (98, 44). Move
    // one and the other must follow.
    Sdf arrows = unite(unite(arc({64, 64}, 34, 14, 20, 160), polygon({{14, 58}, {46, 58}, {30, 84}})),
                       unite(arc({64, 64}, 34, 14, 200, 340), polygon({{82, 70}, {114, 70}, {98, 44}})));
    c.outlined(arrows, col, 4, rim);
    return c.done();
}

Bitmap star() {
    Canvas c;
    c.outlined(polygon(starPoints({64, 68}, 54, 24, 5)), rgba(0xffd23f), 5, rgba(0xb07a00));
    c.shine({52, 54}, {8, 5}, 0.5f);
    return c.done();
}

Bitmap lock() {
    Canvas c;
    // The rectangle removes everything from y = 54 down, which leaves the upper half of the ring.
    Sdf shackle = subtract(ring({64, 54}, 24, 12), roundRect({20, 54}, {108, 120}, 0));
    // The posts carry on from the cut ring at x = 64 - 24 = 40 and 64 + 24 = 88. They end at y =
    // 66, beneath the body that starts at 62 and is painted afterwards.
    Sdf posts = unite(segment({40, 54}, {40, 66}, 12), segment({88, 54}, {88, 66}, 12));
    c.outlined(unite(shackle, posts), rgba(0xb8c2cc), 4, rgba(0x46505a));
    c.outlined(roundRect({26, 62}, {102, 116}, 12), rgba(0xf2b233), 4, rgba(0x8a5a00));
    // A round hole joined to a tapering slot makes the keyhole.
    c.fill(unite(circle({64, 84}, 8), polygon({{58, 86}, {70, 86}, {66, 104}, {62, 104}})), rgba(0x6b4300));
    return c.done();
}

Bitmap adBadge() {
    Canvas c;
    c.outlined(roundRect({14, 30}, {114, 98}, 16), rgba(0xff7a1a), 4, rgba(0x8a3600));
    c.fill(polygon({{50, 44}, {88, 64}, {50, 84}}), rgba(0xffffff));
    return c.done();
}

Bitmap sparkle() {
    Canvas c;
    // A faint disc goes down first as the glow behind both stars.
    c.fill(circle({64, 64}, 30), vec4(1, 0.95f, 0.6f, 0.25f));
    c.fill(polygon(starPoints({64, 64}, 56, 12, 4)), rgba(0xfff4b0));
    // The smaller star is turned by 45 degrees, so that its points fall between those of the large
    // one.
    c.fill(polygon(starPoints({64, 64}, 30, 8, 4, -45)), rgba(0xffffff));
    return c.done();
}

Bitmap gear() {
    Canvas c;
    Sdf g = circle({64, 64}, 34);
    for (int i = 0; i < 8; ++i) {
        float a = glm::two_pi<float>() * float(i) / 8;
        vec2 d(std::cos(a), std::sin(a)), n(-d.y, d.x);
        // A tooth runs from 30 to 50 out from the centre and narrows from 20 to 14 across. Its
        // base corners are about 31.6 from the centre, inside the disc's radius of 34, so no gap
        // shows at the root.
        vec2 b = vec2(64) + d * 30.0f, t = vec2(64) + d * 50.0f;
        g = unite(g, polygon({b - n * 10.0f, t - n * 7.0f, t + n * 7.0f, b + n * 10.0f}));
    }
    // Cut after the teeth are joined, so the hub stays open whatever was added before.
    g = subtract(g, circle({64, 64}, 14));
    c.outlined(g, kIcon, 5, kIconRim);
    return c.done();
}

Bitmap button() {
    Canvas c;
    // A darker plate that ends 8 lower than the face painted next, so it shows as a lip under the
    // button.
    c.fill(roundRect({6, 14}, {122, 120}, 22), rgba(0x2e7d32));
    // The gradient's limits, 8 and 112, are the face's own top and bottom. Moving the face means
    // moving them too.
    c.fillGradient(roundRect({6, 8}, {122, 112}, 22), rgba(0x8be06b), rgba(0x43a047), 8, 112);
    c.fill(roundRect({18, 16}, {110, 44}, 12), vec4(1, 1, 1, 0.25f));
    return c.done();
}

Bitmap ball() {
    Canvas c;
    c.outlined(circle({64, 64}, 46), rgba(0x42a5f5), 4, rgba(0x0d47a1));
    // A slightly darker band along part of the edge gives the flat disc some roundness.
    c.fill(arc({64, 64}, 46, 6, 200, 340), rgba(0x1e88e5));
    c.shine({48, 46}, {12, 9}, 0.55f);
    return c.done();
}

Bitmap heart() {
    Canvas c;
    Sdf s =
        unite(unite(circle({44, 50}, 24), circle({84, 50}, 24)), polygon({{22, 60}, {106, 60}, {64, 110}}));
    c.outlined(s, rgba(0xff4d6d), 4, rgba(0x8a1030));
    c.shine({40, 42}, {8, 6}, 0.5f);
    return c.done();
}

Bitmap check() {
    Canvas c;
    // The two strokes share the point (54, 94) and are united first, so no outline crosses the
    // bend.
    c.outlined(unite(segment({26, 66}, {54, 94}, 16), segment({54, 94}, {104, 36}, 16)), rgba(0x66d46a), 4,
               rgba(0x1b5e20));
    return c.done();
}

Bitmap closeIcon() {
    Canvas c;
    c.outlined(circle({64, 64}, 50), rgba(0xe53935), 4, rgba(0x7f0000));
    c.fill(unite(segment({44, 44}, {84, 84}, 14), segment({84, 44}, {44, 84}, 14)), kIcon);
    return c.done();
}

Bitmap arrow() {
    Canvas c;
    // The shaft runs to x = 80 and the head starts at 72, an overlap that keeps them one shape.
    c.outlined(unite(roundRect({18, 52}, {80, 76}, 6), polygon({{72, 28}, {112, 64}, {72, 100}})), kIcon, 5,
               kIconRim);
    return c.done();
}

Bitmap house() {
    Canvas c;
    c.outlined(polygon({{14, 62}, {64, 18}, {114, 62}}), rgba(0xd9534f), 4, rgba(0x7a1f1c));
    // The wall's top at y = 60 slightly overlaps the roof's base at 62. Painted second, it covers
    // the roof's lower rim there.
    c.outlined(roundRect({28, 60}, {100, 114}, 4), rgba(0xfff3d6), 4, rgba(0x8a6d3b));
    c.fill(roundRect({54, 80}, {74, 114}, 3), rgba(0x8d5a2b));
    c.fill(roundRect({80, 72}, {94, 86}, 2), rgba(0x7fc8f8));
    return c.done();
}

Bitmap tree() {
    Canvas c;
    c.outlined(roundRect({56, 70}, {72, 118}, 4), rgba(0x8d5a2b), 3, rgba(0x4a2c10));
    // The crown is painted after the trunk and hides its upper end. The three circles are united
    // so that they read as one mass of leaves.
    c.outlined(unite(unite(circle({64, 44}, 30), circle({40, 64}, 22)), circle({88, 64}, 22)), rgba(0x4caf50),
               4, rgba(0x1b5e20));
    for (vec2 p : {vec2(50, 40), vec2(76, 50), vec2(60, 66), vec2(90, 68), vec2(38, 66)})
        c.outlined(circle(p, 6), rgba(0xe53935), 2, rgba(0x7f0000));
    return c.done();
}

// A ring that marks what a tutorial points at (white, tinted where it is used), with a soft
// glow inside and out.
Bitmap markRing() {
    Canvas c;
    // Both rings have the same radius, so the wide faint one spreads evenly to the two sides of
    // the bright one.
    c.fill(ring({64, 64}, 50, 14), vec4(1, 1, 1, 0.3f));
    c.fill(ring({64, 64}, 50, 6), vec4(1, 1, 1, 1));
    return c.done();
}

// The dimming around a spotlight: dark outside a soft-edged hole (the hole's radius is 40 of
// the picture's 64 half-width), tinted by the backdrop colour where it is used.
Bitmap spotHole() {
    Canvas c;
    const float inner = 40, soft = 12;
    c.fill(roundRect({0, 0}, {128, 128}, 0), [&](vec2 p) {
        // Opacity follows the distance from the centre: 0 up to 40, one half at 46 and full from
        // 52 on. The clamp keeps the centre clear and the corners, about 90 away, fully opaque.
        const float d = glm::length(p - vec2(64));
        return vec4(1, 1, 1, std::clamp((d - inner) / soft, 0.0f, 1.0f));
    });
    return c.done();
}

// The splash's picture: an island in the sea under the sun, a palm, and a stack of chips of
// the game's colours waiting on the beach (512 pixels square).
Bitmap splashScene() {
    // Painted from back to front: sky objects, sea, island, palm, chips, then the apple. Moving a
    // block changes what covers what.
    Canvas c(512);
    // Sun with its glow.
    c.fill(circle({390, 120}, 78), rgba(0xfff3b0, 0.35f));
    c.outlined(circle({390, 120}, 52), rgba(0xffd54f), 5, rgba(0xffb300));
    // Clouds.
    for (vec2 p : {vec2(110, 110), vec2(250, 70)}) {
        // Three overlapping circles placed relative to p, so one point moves a whole cloud.
        Sdf cloud = unite(unite(circle(p, 26), circle(p + vec2(30, -10), 30)), circle(p + vec2(62, 2), 22));
        c.fill(cloud, vec4(1, 1, 1, 0.9f));
    }
    // A round of sea, with a few wave crests.
    c.fillGradient(ellipse({256, 400}, {250, 106}), rgba(0x4fc3f7), rgba(0x1565c0), 294, 506);
    for (vec2 p : {vec2(90, 430), vec2(410, 450), vec2(300, 480), vec2(160, 470)})
        c.fill(arc(p, 18, 4, 20, 160), vec4(1, 1, 1, 0.7f));
    // The island: sand, then grass.
    c.outlined(ellipse({256, 352}, {200, 56}), rgba(0xf3dc9b), 5, rgba(0xc9a857));
    c.outlined(ellipse({240, 336}, {150, 34}), rgba(0x66bb6a), 4, rgba(0x2e7d32));
    // A palm leaning over the beach.
    c.fill(segment({150, 340}, {142, 280}, 14), kStem);
    // The upper trunk starts at the end of the lower one, and the slight change of direction makes
    // it lean.
    c.fill(segment({142, 280}, {150, 214}, 12), kStem);
    // The fronds all start near the trunk's top at (150, 214) and are painted after it, which
    // hides the cut end.
    for (vec2 tip : {vec2(86, 222), vec2(100, 178), vec2(160, 160), vec2(212, 190), vec2(214, 236)})
        leaf(c, {150, 210}, tip, 30);
    // A stack of chips on the sand, one colour run above another as on the board.
    const int colours[] = {2, 2, 2, 1, 1, 4, 4, 4, 4};
    // The count has to match the list above, since the list is indexed by k.
    for (int k = 0; k < 9; ++k) {
        // Each chip sits 15 higher than the last, from y = 346 for the first to 346 - 120 = 226
        // for the ninth. Going upward lets each one cover part of the one below.
        const vec2 centre(330, 346 - 15.0f * float(k));
        std::vector<vec2> hex, top;
        for (int i = 0; i < 6; ++i) {
            const float a = glm::radians(60.0f * float(i));
            // The same hexagon as the top face, but 8 lower. Filled in a darker tone before the
            // face, it shows as the chip's side.
            hex.push_back(centre + vec2(std::cos(a) * 56, std::sin(a) * 22 + 8));
            top.push_back(centre + vec2(std::cos(a) * 56, std::sin(a) * 22));
        }
        const vec4 col = chipColour(colours[k]);
        c.fill(polygon(hex), shade(col, 0.6f));
        c.fill(polygon(top), col);
    }
    // Placed by hand on the top chip, whose centre is (330, 226), so it has to move if the stack's
    // height changes.
    c.shine({312, 222}, {16, 6}, 0.4f);
    // A ripe apple beside it.
    c.outlined(unite(circle({414, 340}, 16), circle({428, 340}, 16)), chipColour(1), 3);
    // The apple is small, so the leaf's width is set to 10 in place of the default 22.
    leaf(c, {422, 324}, {436, 312}, 10);
    return c.done();
}

}  // namespace

// The names are what the rest of the game asks for, so renaming one here means changing its users
// as well. Painters take no arguments; those that need a number or a state are wrapped in a lambda
// that supplies it.
void Register_Game_Pictures(pf::PictureLibrary& library) {
    auto add = [&](const std::string& name, pf::PictureLibrary::Painter p) { library.add(name, std::move(p)); };
    for (int n = 1; n <= 10; ++n) {
        // n is captured by value, so each painter keeps its own number after the loop variable has
        // changed or gone.
        add("fruit_" + std::to_string(n), [n] { return fruit(n); });
        // The name comes from the same helper that symbolDecal uses, so a chip's decal and its
        // picture cannot drift apart.
        add(palette::symbolPicture(n), [n] { return symbol(n); });
    }
    add("coin", coin);
    add("jar", jar);
    add("hammer", hammer);
    add("hand", hand);
    add("renew", renew);
    add("star", star);
    add("lock", lock);
    add("ad_badge", adBadge);
    add("sparkle", sparkle);
    add("gear", gear);
    // Each toggle is registered as two pictures, with the flag false for on and true for off.
    add("sound_on", [] { return speaker(false); });
    add("sound_off", [] { return speaker(true); });
    add("music_on", [] { return music(false); });
    add("music_off", [] { return music(true); });
    add("vibration_on", [] { return vibration(false); });
    add("vibration_off", [] { return vibration(true); });
    add("button", button);
    add("ball", ball);
    add("heart", heart);
    add("check", check);
    add("close", closeIcon);
    add("arrow", arrow);
    add("house", house);
    add("tree", tree);
    add("mark_ring", markRing);
    add("spot_hole", spotHole);
    add("splash_scene", splashScene);
}

}  // namespace game
