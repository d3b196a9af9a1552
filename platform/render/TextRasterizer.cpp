/*
 * Turns UTF-8 text into RGBA bitmaps with SDL_ttf. The constructor settles a file for each weight
 * and proves that the regular one opens; render() then takes a font from the cache, lets draw()
 * rasterise the string, and for an outline draws a second, thicker copy, darkens it and blends the
 * white fill on top. Open fonts stay in fonts_ until the destructor, which closes them before it
 * shuts SDL_ttf down.
 */
#include "platform/render/TextRasterizer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <filesystem>

namespace pf {

#ifdef __EMSCRIPTEN__
// The browser has no system fonts: the page's files carry the two it needs.
std::string TextRasterizer::findFont(bool bold) {
    const std::string path = bold ? "/fonts/DejaVuSans-Bold.ttf" : "/fonts/DejaVuSans.ttf";
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) ? path : std::string();
}
#else
std::string TextRasterizer::findFont(bool bold) {
    if (!FcInit()) return {};
    std::string path;
    FcPattern* pattern =
        FcNameParse(reinterpret_cast<const FcChar8*>(bold ? "DejaVu Sans:bold" : "DejaVu Sans"));
    if (!pattern) return {};
    // Fontconfig expects both substitution steps before a match: they apply the configured aliases
    // and fill in the defaults that the pattern leaves open.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* file = nullptr;
        // The returned string belongs to the match, so it is copied into path before the match is
        // destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            path = reinterpret_cast<const char*>(file);
            // Only outline fonts that SDL_ttf can open.
            if (path.size() < 4 ||
                (path.substr(path.size() - 4) != ".ttf" && path.substr(path.size() - 4) != ".otf" &&
                 path.substr(path.size() - 4) != ".ttc"))
                path.clear();
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return path;
}
#endif

TextRasterizer::TextRasterizer() {
    regularPath_ = findFont(false);
    boldPath_ = findFont(true);
    if (regularPath_.empty() && boldPath_.empty()) throw NoFontError();
    // One weight stands in for the other, so from here on both paths are non-empty.
    if (regularPath_.empty()) regularPath_ = boldPath_;
    if (boldPath_.empty()) boldPath_ = regularPath_;
    if (!TTF_WasInit()) {
        if (TTF_Init() != 0)
            throw std::runtime_error(std::string("cannot start font rendering: ") + TTF_GetError());
        // Stays false when SDL_ttf was already running, and the destructor then leaves it running.
        ownsTtf_ = true;
    }
    if (!font(24, false)) {
        // A constructor that throws gets no destructor call, so SDL_ttf has to be stopped here.
        if (ownsTtf_) TTF_Quit();
        throw NoFontError();
    }
}

TextRasterizer::~TextRasterizer() {
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ownsTtf_) TTF_Quit();
}

// One font object per size, weight and outline: changing a font's outline drops its glyph cache.
TTF_Font* TextRasterizer::font(int pixelSize, bool bold, int outline) {
    pixelSize = std::clamp(pixelSize, 4, 512);
    auto key = std::make_tuple(pixelSize, bold, outline);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont((bold ? boldPath_ : regularPath_).c_str(), pixelSize);
    if (f && outline > 0) TTF_SetFontOutline(f, outline);
    // A failed open is stored as null too, so the same key is not tried again; callers and the
    // destructor check for null.
    fonts_[key] = f;
    return f;
}

Bitmap TextRasterizer::draw(TTF_Font* f, const std::string& utf8, int wrapWidth) {
    const SDL_Color white{255, 255, 255, 255};
    // The plain call does not break lines, so text with a newline takes the wrapping one even
    // without a width; a width of 0 then breaks at newlines only.
    SDL_Surface* s =
        wrapWidth > 0 || utf8.find('\n') != std::string::npos
            ? TTF_RenderUTF8_Blended_Wrapped(f, utf8.c_str(), white, Uint32(std::max(wrapWidth, 0)))
            : TTF_RenderUTF8_Blended(f, utf8.c_str(), white);
    if (!s) return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R,G,B,A
    SDL_FreeSurface(s);
    if (!rgba) return {};
    Bitmap img(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are copied one at a time because a surface's pitch can be larger than width * 4,
        // while the bitmap is tightly packed.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + ptrdiff_t(y) * rgba->pitch;
        std::copy(row, row + ptrdiff_t(rgba->w) * 4, img.rgba.begin() + ptrdiff_t(y) * rgba->w * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return img;
}

Bitmap TextRasterizer::render(const std::string& utf8, int pixelSize, bool bold, int wrapWidth, int outline) {
    if (utf8.find_first_not_of(" \t\r\n") == std::string::npos) return {};
    TTF_Font* f = font(pixelSize, bold);
    if (!f) return {};
    Bitmap fill = draw(f, utf8, wrapWidth);
    if (outline <= 0 || fill.empty()) return fill;
    TTF_Font* rimFont = font(pixelSize, bold, outline);
    // The wrap width grows by the rim on both sides: 200 with an outline of 2 becomes 204.
    Bitmap rim = rimFont ? draw(rimFont, utf8, wrapWidth > 0 ? wrapWidth + 2 * outline : 0) : Bitmap{};
    if (rim.empty()) return fill;
    // The outlined glyphs are `outline` pixels larger on every side: lay the fill over their middle.
    for (size_t i = 0; i < rim.rgba.size(); i += 4) {
        rim.rgba[i] = rim.rgba[i + 1] = rim.rgba[i + 2] = 30;
        // Keeps three quarters of the coverage, so a solid 255 becomes 191.
        rim.rgba[i + 3] = uint8_t(rim.rgba[i + 3] * 3 / 4);
    }
    for (int y = 0; y < fill.height; ++y)
        for (int x = 0; x < fill.width; ++x) {
            int rx = x + outline, ry = y + outline;
            if (rx >= rim.width || ry >= rim.height) continue;
            glm::vec4 src = glm::vec4(fill.at(x, y)) / 255.0f, dst = glm::vec4(rim.at(rx, ry)) / 255.0f;
            // Source-over blending with straight alpha, hence the division by a, guarded for fully
            // clear pixels. A white fill pixel of alpha 128 over a rim pixel of 30 with alpha 191
            // gives alpha 223 and grey 159.
            float a = src.a + dst.a * (1 - src.a);
            glm::vec3 rgb =
                a > 0 ? (glm::vec3(src) * src.a + glm::vec3(dst) * dst.a * (1 - src.a)) / a : glm::vec3(0);
            rim.set(rx, ry, glm::u8vec4(glm::vec4(rgb, a) * 255.0f + 0.5f));
        }
    return rim;
}

}  // namespace pf
