#pragma once
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

#include "platform/picture/Bitmap.h"

typedef struct _TTF_Font TTF_Font;

namespace pf {

struct NoFontError : std::runtime_error {
    NoFontError() : std::runtime_error("no font found") {}
};

// Turns strings into white-on-clear pictures with a system font found through fontconfig
// (DejaVu Sans, or any sans the system has; in the browser, the two the page ships). The colour
// is applied when drawing.
class TextRasterizer {
public:
    // Throws NoFontError when the system has no usable font.
    TextRasterizer();
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    // pixelSize is the font's point size in pixels; wrapWidth > 0 wraps lines to that width.
    // outline > 0 rims the letters with that many pixels of dark edge, for labels over busy
    // backgrounds. Empty text (or only spaces) gives an empty image.
    Bitmap render(const std::string& utf8, int pixelSize, bool bold, int wrapWidth = 0, int outline = 0);

    // Path of the font file fontconfig picks, or "" when it finds none.
    static std::string findFont(bool bold);
    const std::string& fontPath(bool bold) const { return bold ? boldPath_ : regularPath_; }

private:
    TTF_Font* font(int pixelSize, bool bold, int outline = 0);
    Bitmap draw(TTF_Font* f, const std::string& utf8, int wrapWidth);
    std::string regularPath_, boldPath_;
    std::map<std::tuple<int, bool, int>, TTF_Font*> fonts_;
    bool ownsTtf_ = false;
};

}  // namespace pf
