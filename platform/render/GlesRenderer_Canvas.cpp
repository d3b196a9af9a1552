// The canvas pass: each interface graphic in draw order made an instanced rectangle (plain,
// rounded, glossy, filled or a picture; large rounded ones in pieces), batched by texture and
// kind of program, drawn above the world.
#include "platform/render/GlesRenderer_Impl.h"

namespace pf {

// Turns the interface's draw list into instanced rectangles and draws them in two phases. While
// walking the list, `drawImage` and `drawText` choose texture, fill and corners, `uiDraw` packs a
// record and its kind, and `uiPush` appends it to the shared `uiInstances` and `uiBatches`. Then
// all records are uploaded at once and each batch is one draw call, its attributes 1 to 5 pointed
// at its first record. With no depth test, list order is paint order, so batches are never sorted.
void GlesRenderer::Impl::pointUiInstances(size_t offset) {
    const GLsizei stride = sizeof(UiInstance);
    for (int i = 0; i < 5; ++i)
        glVertexAttribPointer(GLuint(1 + i), 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset + sizeof(glm::vec4) * size_t(i)));
}

void GlesRenderer::Impl::uiDraw(const Quad& q, glm::vec4 color, const Texture* tex, int fillMode, float fill,
                                int fillOrigin, bool cw, float radius, float gloss) {
    GLuint id = tex ? tex->id : 0;
    UiInstance in{glm::vec4(q.origin, q.axisU), glm::vec4(q.axisV, radius, gloss), color,
                  glm::vec4(float(fillMode), fill, float(fillOrigin), cw ? 1.0f : 0.0f)};
    // Counted once, even when the shape is then split into eleven pieces.
    ++stats.widgets;
    // The bits add up: a glossy rounded shape is 2 + 4 = 6, a picture with a linear fill 1 + 8 =
    // 9.
    int kind = id ? kUiTextured : 0;
    if (radius > 0) kind |= kUiRounded | (gloss > 0 ? kUiGloss : 0);
    if (fillMode == 1 || fillMode == 2) kind |= kUiLinearFill;
    if (fillMode == 3) kind |= kUiRadialFill;
    // Only kinds 2 and 6 may be split; a texture or a fill keeps the rectangle whole.
    if ((kind & ~kUiGloss) == kUiRounded && splitRounded(q, radius, in, kind & kUiGloss)) return;
    uiPush(in, id, kind);
}

void GlesRenderer::Impl::uiPush(const UiInstance& in, GLuint tex, int kind) {
    auto n = uint32_t(uiInstances.size());
    uiInstances.push_back(in);
    // Only the last batch may be joined, since joining an earlier one would change the paint
    // order: textures A, A, B, A make three batches.
    if (!uiBatches.empty() && uiBatches.back().tex == tex && uiBatches.back().kind == kind) {
        ++uiBatches.back().count;
        return;
    }
    uiBatches.push_back({tex, uint8_t(kind), n, 1});
}

bool GlesRenderer::Impl::splitRounded(const Quad& q, float radius, const UiInstance& whole, int gloss) {
    if (!roundedInPieces) return false;
    if (q.axisU.y != 0 || q.axisV.x != 0) return false;
    // Never less than the edge strips' 2 pixels, so the corners always reach at least as far in as
    // the strips.
    const float corner = std::max(radius, 2.0f);
    // Units in from each side: by the edge strip's 2 pixels (e*) and by the corner (c*).
    float eu0, eu1, ev0, ev1, cu0, cu1, cv0, cv1;
    // A pill's radius is half its short side, so nothing is left between its corners and it is
    // drawn whole.
    if (!insetUnits(q.origin.x, q.axisU.x, 2, eu0, eu1) || !insetUnits(q.origin.y, q.axisV.y, 2, ev0, ev1) ||
        !insetUnits(q.origin.x, q.axisU.x, corner, cu0, cu1) ||
        !insetUnits(q.origin.y, q.axisV.y, corner, cv0, cv1))
        return false;
    // Not worth the extra pieces for a small one.
    if (std::abs((eu1 - eu0) * q.axisU.x * (cv1 - cv0) * q.axisV.y) < 64 * 64) return false;
    // For 400 by 300 pixels at origin 0 with radius 36, eu is 0.005 to 0.995, cu 0.09 to 0.91 and
    // cv 0.12 to 0.88. The large middle is then 396 by 228 pixels, well above the limit.
    const glm::vec4 rounded[] = {
        {0, 0, cu0, cv0},   {cu0, 0, cu1, ev0}, {cu1, 0, 1, cv0},  // top corners, strip between
        {0, cv1, cu0, 1},   {cu0, ev1, cu1, 1}, {cu1, cv1, 1, 1},  // bottom
        {0, cv0, eu0, cv1}, {eu1, cv0, 1, cv1},                    // the sides
    };
    for (const glm::vec4& part : rounded) {
        // Each piece keeps the whole rectangle's axes and radius; only `part` differs.
        UiInstance piece = whole;
        piece.part = part;
        uiPush(piece, 0, kUiRounded | gloss);
    }
    // The wide middle, then the areas between the corners on either side of it. With the eight
    // above they tile the rectangle without overlap, so a see-through colour is not blended twice.
    const glm::vec4 plain[] = {{eu0, cv0, eu1, cv1}, {cu0, ev0, cu1, cv0}, {cu0, cv1, cu1, ev1}};
    for (const glm::vec4& part : plain) {
        UiInstance piece = whole;
        piece.part = part;
        uiPush(piece, 0, gloss);
    }
    return true;
}

void GlesRenderer::Impl::drawCanvas(World& world) {
    auto started = std::chrono::steady_clock::now();
    auto* ui = &world.service<UiSystem>();
    const std::vector<Graphic*>& list = ui->drawList();
    if (list.empty()) return;
    uiInstances.clear();
    uiBatches.clear();
    Button* pressed = ui->pressedButton();
    for (Graphic* g : list) {
        if (dynamic_cast<WorldText*>(g)) continue;
        RectTransform* rt = g->rectTransform();
        if (!rt) continue;
        glm::vec4 color = g->color;
        if (color.a <= 0.001f) continue;
        auto c = rt->screenCorners();
        // The corners run round the rectangle: 1 and 3 are the neighbours of 0, and 2 lies
        // opposite.
        Quad q{c[0], c[1] - c[0], c[3] - c[0]};
        // Looks of the button this graphic belongs to.
        if (Button* b = g->gameObject().getComponentInParent<Button>()) {
            if (b == pressed && b->canClick()) {
                // Shrinks about the button's centre, not the graphic's own, so background and
                // label move together. With the centre at 100, a graphic from 60 to 140 becomes
                // 62.4 to 137.6.
                auto bc = b->rectTransform() ? b->rectTransform()->screenCorners() : c;
                glm::vec2 centre = (bc[0] + bc[2]) * 0.5f;
                const float k = 0.94f;
                q = {centre + (q.origin - centre) * k, q.axisU * k, q.axisV * k};
                color = glm::vec4(glm::vec3(color) * 0.82f, color.a);
            } else if (&b->gameObject() == &g->gameObject() && !b->interactable) {
                // Reached only for the graphic on the button's own object; child labels keep their
                // colour. Pure red has grey 0.3 and ends as (0.408, 0.168, 0.168).
                float grey = glm::dot(glm::vec3(color), glm::vec3(0.3f, 0.59f, 0.11f));
                color = glm::vec4(glm::mix(glm::vec3(color), glm::vec3(grey), 0.7f) * 0.8f, color.a);
            }
        }
        if (auto* text = dynamic_cast<Text*>(g)) {
            drawText(*text, *rt, q, color);
        } else if (auto* img = dynamic_cast<pf::Image*>(g)) {
            drawImage(*img, q, color);
        } else {
            uiDraw(q, color, nullptr);
        }
    }
    stats.buildMs += msSince(started);
    if (uiBatches.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    // Leaves the instance buffer bound, which `pointUiInstances` relies on in the loop below.
    uploadInstances(uiInstanceVbo, uiInstanceCapacity, uiInstances);
    glBindVertexArray(uiQuad.vao);
    const UiProgram* current = nullptr;
    for (const UiBatch& b : uiBatches) {
        UiProgram* prog = uiProgram(b.kind);
        // A kind whose program cannot be built is left out; the other batches are still drawn.
        if (!prog) continue;
        if (prog != current) {
            glUseProgram(prog->id);
            current = prog;
            // Uniforms stay with their program, so once a frame is enough however often batches
            // switch back to it.
            if (prog->frame != frame) {
                prog->frame = frame;
                glUniform2f(prog->viewport, float(viewport.x), float(viewport.y));
                glUniform1i(prog->tex, 0);
            }
        }
        if (b.tex) glBindTexture(GL_TEXTURE_2D, b.tex);
        // ES 3.0 draw calls take no first instance, so the attributes are moved instead.
        pointUiInstances(size_t(b.first) * sizeof(UiInstance));
        glDrawArraysInstanced(GL_TRIANGLES, 0, uiQuad.count, GLsizei(b.count));
        ++stats.drawCalls;
    }
    glBindVertexArray(0);
}

void GlesRenderer::Impl::drawImage(pf::Image& img, Quad q, glm::vec4 color) {
    int mode = 0;
    float fill = 1;
    if (img.type == pf::Image::Type::Filled) {
        mode = 1 + int(img.fillMethod);
        fill = img.fillAmount();
    }
    // A material fill on an interface picture is a radial reveal (timers, cooldowns),
    // unless the picture is itself a filled one: then it keeps its own method (a jar's fill
    // rises, it does not sweep).
    if (const Material* m = img.drawnMaterial(); m && m->hasFloat("_FillAmount")) {
        if (mode == 0) mode = 3;
        // The smaller amount wins: 0.8 on the picture and 0.5 on the material give 0.5.
        fill = std::min(fill, std::clamp(m->getFloat("_FillAmount"), 0.0f, 1.0f));
    }
    if (mode != 0 && fill <= 0) return;
    // A full shape needs no fill program, and if rounded it can then be split.
    if (mode != 0 && fill >= 1) mode = 0;
    glm::vec2 size(glm::length(q.axisU), glm::length(q.axisV));
    const std::string& s = img.sprite;
    // Shapes that must stay crisp at any size are drawn as distances, not pictures.
    if (s.empty()) return uiDraw(q, color, nullptr, mode, fill, img.fillOrigin, img.fillClockwise);
    if (s == "panel" || s == "rounded")
        return uiDraw(q, color, nullptr, mode, fill, img.fillOrigin, img.fillClockwise,
                      std::min(size.x, size.y) * 0.12f);
    if (s == "pill")
        return uiDraw(q, color, nullptr, mode, fill, img.fillOrigin, img.fillClockwise,
                      std::min(size.x, size.y) * 0.5f);
    if (s == "button_shape")
        return uiDraw(q, color, nullptr, mode, fill, img.fillOrigin, img.fillClockwise,
                      std::min(size.x, size.y) * 0.3f, 1.0f);
    const Texture* tex = picture(s);
    if (!tex) return uiDraw(q, color, nullptr, mode, fill, img.fillOrigin, img.fillClockwise);
    // A 200 by 100 picture in a square gives pa 2 and ra 1, so `part` is (1, 0.5) and starts at
    // (0, 0.25), centred. The size test keeps the divisions from zero.
    if (img.preserveAspect && size.x > 0 && size.y > 0) {
        float pa = float(tex->width) / float(tex->height), ra = size.x / size.y;
        glm::vec2 part = pa > ra ? glm::vec2(1, ra / pa) : glm::vec2(pa / ra, 1);
        q = sub(q, (glm::vec2(1) - part) * 0.5f, part);
    }
    uiDraw(q, color, tex, mode, fill, img.fillOrigin, img.fillClockwise);
}

void GlesRenderer::Impl::drawText(Text& t, RectTransform& rt, const Quad& q, glm::vec4 color) {
    if (t.text.empty()) return;
    Canvas* canvas = rt.canvas();
    float scale = canvas ? canvas->scaleFactor() : 1.0f;
    glm::vec2 units = rt.size();
    // Both sizes are divisors below.
    if (units.x <= 0 || units.y <= 0) return;
    // Taken from the rectangle, not from `q`, so a pressed button's label reuses its cached
    // texture and only the quad shrinks.
    int px = std::max(1, int(std::lround(t.fontSize * scale)));
    int wrap = std::max(1, int(std::lround(units.x * scale)));
    const Texture* tex = textTexture(t.text, px, t.bold, wrap);
    if (!tex) return;
    // The picture's size in the rectangle's own 0..1 units.
    glm::vec2 part(float(tex->width) / (units.x * scale), float(tex->height) / (units.y * scale));
    // The remainder picks the place across and the quotient the place along the other axis, each
    // 0, half or all of the spare room. With `part` (0.4, 0.5), alignment 4 gives (0.3, 0.25).
    int a = int(t.alignment);
    glm::vec2 at((a % 3) * 0.5f * (1 - part.x), (a / 3) * 0.5f * (1 - part.y));
    uiDraw(sub(q, at, part), color, tex);
}

}  // namespace pf
