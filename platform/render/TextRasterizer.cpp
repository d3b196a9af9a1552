#include "platform/render/TextRasterizer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>

namespace pf {

std::string TextRasterizer::findFont(bool bold) {
    if (!FcInit()) return {};
    std::string path;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(bold ? "DejaVu Sans:bold" : "DejaVu Sans"));
    if (!pattern) return {};
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            path = reinterpret_cast<const char*>(file);
            // Only outline fonts that SDL_ttf can open.
            if (path.size() < 4 || (path.substr(path.size() - 4) != ".ttf" && path.substr(path.size() - 4) != ".otf" &&
                                    path.substr(path.size() - 4) != ".ttc"))
                path.clear();
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return path;
}

TextRasterizer::TextRasterizer() {
    regularPath_ = findFont(false);
    boldPath_ = findFont(true);
    if (regularPath_.empty() && boldPath_.empty()) throw NoFontError();
    if (regularPath_.empty()) regularPath_ = boldPath_;
    if (boldPath_.empty()) boldPath_ = regularPath_;
    if (!TTF_WasInit()) {
        if (TTF_Init() != 0) throw std::runtime_error(std::string("cannot start font rendering: ") + TTF_GetError());
        ownsTtf_ = true;
    }
    if (!font(24, false)) {
        if (ownsTtf_) TTF_Quit();
        throw NoFontError();
    }
}

TextRasterizer::~TextRasterizer() {
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ownsTtf_) TTF_Quit();
}

TTF_Font* TextRasterizer::font(int pixelSize, bool bold) {
    pixelSize = std::clamp(pixelSize, 4, 512);
    auto key = std::make_pair(pixelSize, bold);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont((bold ? boldPath_ : regularPath_).c_str(), pixelSize);
    fonts_[key] = f;
    return f;
}

Bitmap TextRasterizer::render(const std::string& utf8, int pixelSize, bool bold, int wrapWidth) {
    if (utf8.find_first_not_of(" \t\r\n") == std::string::npos) return {};
    TTF_Font* f = font(pixelSize, bold);
    if (!f) return {};
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = wrapWidth > 0 || utf8.find('\n') != std::string::npos
                         ? TTF_RenderUTF8_Blended_Wrapped(f, utf8.c_str(), white, Uint32(std::max(wrapWidth, 0)))
                         : TTF_RenderUTF8_Blended(f, utf8.c_str(), white);
    if (!s) return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R,G,B,A
    SDL_FreeSurface(s);
    if (!rgba) return {};
    Bitmap img(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + ptrdiff_t(y) * rgba->pitch;
        std::copy(row, row + ptrdiff_t(rgba->w) * 4, img.rgba.begin() + ptrdiff_t(y) * rgba->w * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return img;
}

}  // namespace pf
