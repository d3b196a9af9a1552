#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/picture/Bitmap.h"

namespace pf {

// The pictures the renderer can draw by name (pf::Image::sprite, decals), each painted in code
// the first time it is asked for and kept. The game registers its own pictures; the engine's
// own is "circle" (a white disc, to be tinted).
//
//   library.add("coin", [] { paint::Canvas c; ...; return c.done(); });
//
// Register before the first frame is drawn: the renderer keeps a texture of what it drew.
class PictureLibrary {
public:
    using Painter = std::function<Bitmap()>;

    PictureLibrary();
    // Registers how to paint `name` (replacing an earlier painter of that name).
    void add(const std::string& name, Painter painter);
    // The picture, painted on first use; null for a name it does not know.
    const Bitmap* get(const std::string& name);
    bool knows(const std::string& name) const { return painters_.count(name) != 0; }
    std::vector<std::string> names() const;
    // Size in pixels of a known picture (for native-size images).
    std::optional<glm::vec2> size(const std::string& name);

    static constexpr int kSize = 128;

private:
    std::map<std::string, Painter> painters_;
    std::map<std::string, Bitmap> cache_;
};

}  // namespace pf
