#pragma once
#include <atomic>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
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
// paintAhead() may paint them on a worker thread meanwhile; a painter must then not share
// anything it changes with another painter.
class PictureLibrary {
public:
    using Painter = std::function<Bitmap()>;

    PictureLibrary();
    ~PictureLibrary();
    PictureLibrary(const PictureLibrary&) = delete;
    PictureLibrary& operator=(const PictureLibrary&) = delete;

    // Registers how to paint `name` (replacing an earlier painter of that name). Waits for a
    // worker painting ahead to stop first.
    void add(const std::string& name, Painter painter);
    // The picture, painted on first use; null for a name it does not know. A picture the worker
    // is painting is waited for, one it has not reached is painted here.
    const Bitmap* get(const std::string& name);
    bool knows(const std::string& name) const { return slots_.count(name) != 0; }
    std::vector<std::string> names() const;
    // Size in pixels of a known picture (for native-size images).
    std::optional<glm::vec2> size(const std::string& name);

    // Starts painting every picture not yet painted on a worker thread that runs only when a
    // core is otherwise idle, in name order, so that the frames to come find them ready (a
    // window paints ahead once its first frame is shown). The pictures are the same as
    // painted on first use.
    void paintAhead();

    static constexpr int kSize = 128;

private:
    struct Slot {
        Painter painter;
        std::once_flag painted;
        Bitmap bitmap;
    };
    static const Bitmap& paint(Slot& s);
    void stopPaintingAhead();

    std::map<std::string, std::unique_ptr<Slot>> slots_;
    std::future<void> ahead_;
    std::atomic<bool> stop_{false};
};

}  // namespace pf
