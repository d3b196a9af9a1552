// Textures: pictures uploaded from the picture library when first drawn, and the text cache
// (labels made by the rasterizer, kept while drawn, dropped when not drawn for a while).
#include "platform/render/GlesRenderer_Impl.h"

namespace pf {
namespace {

// With `mipmapped` false the picture has only its full size, filtered linearly: for canvas text,
// which is made at the size it is drawn, so the smaller levels are never read (and a software
// renderer samples one level for less than a blend of two).
GLuint upload(const Bitmap& img, bool mipmapped = true) {
    // Premultiplied, so filtered edges do not darken.
    Bitmap level(img.width, img.height);
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        unsigned a = img.rgba[i + 3];
        level.rgba[i + 0] = uint8_t(img.rgba[i + 0] * a / 255);
        level.rgba[i + 1] = uint8_t(img.rgba[i + 1] * a / 255);
        level.rgba[i + 2] = uint8_t(img.rgba[i + 2] * a / 255);
        level.rgba[i + 3] = uint8_t(a);
    }
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The smaller levels are made here: a software driver's first glGenerateMipmap builds its blit
    // shaders, which costs more than the whole of the rest of a cold start.
    for (GLint n = 0;; ++n) {
        glTexImage2D(GL_TEXTURE_2D, n, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     level.rgba.data());
        if (!mipmapped || (level.width == 1 && level.height == 1)) break;
        level = level.halved();
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

}  // namespace

TextRasterizer* GlesRenderer::Impl::rasterizer() {
    if (!textTried) {
        textTried = true;
        try {
            text = textMaking.valid() ? textMaking.get() : std::make_unique<TextRasterizer>();
        } catch (const std::exception& e) {
            // Still draws the world and pictures; labels stay blank.
            if (log) log->error(e.what());
        }
    }
    return text.get();
}

const Texture* GlesRenderer::Impl::picture(const std::string& name) {
    auto it = pictureTextures.find(name);
    if (it != pictureTextures.end()) return &it->second;
    const Bitmap* img = pictures.get(name);
    if (!img) {
        if (log && warnedPictures.insert(name).second) log->warning("no picture named " + name);
        return nullptr;
    }
    Texture t{upload(*img), img->width, img->height, 0};
    return &pictureTextures.emplace(name, t).first->second;
}

const Texture* GlesRenderer::Impl::textTexture(const std::string& s, int px, bool bold, int wrap,
                                               int outline) {
    if (s.empty()) return nullptr;
    textKey.text.assign(s);
    textKey.px = px;
    textKey.bold = bold;
    textKey.wrap = wrap;
    textKey.outline = outline;
    auto it = textTextures.find(textKey);
    if (it != textTextures.end()) {
        it->second.lastUsed = frame;
        return it->second.id ? &it->second : nullptr;
    }
    TextRasterizer* r = rasterizer();
    if (!r) return nullptr;
    Bitmap img = r->render(s, px, bold, wrap, outline);
    Texture t;
    // World labels are made large and drawn smaller: they keep their smaller levels.
    if (!img.empty()) t = Texture{upload(img, outline > 0), img.width, img.height, frame};
    t.lastUsed = frame;
    auto& slot = textTextures.emplace(textKey, t).first->second;
    return slot.id ? &slot : nullptr;
}

void GlesRenderer::Impl::evictText() {
    if (frame % 60 != 0) return;
    for (auto it = textTextures.begin(); it != textTextures.end();) {
        if (frame - it->second.lastUsed > 120) {
            if (it->second.id) glDeleteTextures(1, &it->second.id);
            it = textTextures.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace pf
