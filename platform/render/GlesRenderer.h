#pragma once
#include <memory>
#include <string>

#include "platform/picture/Bitmap.h"
#include "platform/render/RenderBackend.h"

namespace pf {

class Log;
class PictureLibrary;
class TextRasterizer;

struct RenderSettings {
    // Materials' top-face decals (the game may let the player hide them).
    bool decals = true;
    glm::vec3 lightDirection{-0.35f, 1.0f, -0.55f};  // towards the light
    float ambient = 0.52f;
    glm::vec4 clearColor{0.55f, 0.78f, 0.93f, 1.0f};  // when no camera says otherwise
    // Large rounded canvas shapes drawn in pieces, only their edges by the shape's program: the
    // same picture for less work. Off, each is drawn whole (to compare the two).
    bool roundedInPieces = true;
    // Piles of equal upright solid prisms, one right on another (settled stacks of chips), drawn
    // as one tall prism each, coloured piece by piece: the same picture (to rounding, and a rare
    // pixel on a silhouette's edge) for far less work. Off, each piece is drawn on its own.
    bool stacksAsColumns = true;
};

// The OpenGL ES 3.0 backend. Each frame it draws the active world: lit meshes of every active
// Renderer seen by the main camera (or a board camera when there is none), world-space labels,
// particles, then the screen-space canvas above them.
class GlesRenderer : public RenderBackend {
public:
    GlesRenderer();
    ~GlesRenderer() override;

    // Needs a current GLES 3.0 context. False (error() says why) when shaders cannot be built or
    // no font is found.
    bool init(Log* log = nullptr);
    // Builds the programs init leaves for later because a first frame may not draw with them
    // (the lit mesh programs: a splash has no meshes), so that a start shows its first frame
    // sooner and a driver that cannot build them is still found at start-up. False (error()
    // says why) when one cannot be built.
    bool buildDeferredPrograms();
    // Starts finding and opening the font on a worker thread (it needs no GL context), so
    // that it is ready by the first label; the window's start-up calls it before opening the
    // window. Without it the font is opened when the first label is drawn.
    void prepareText();
    const std::string& error() const;

    RenderSettings settings;

    void setViewport(glm::ivec2 pixels) override;
    glm::ivec2 viewport() const override;
    void draw(World& world) override;
    bool screenshot(const std::string& path) override;
    // Waits until the driver has drawn everything submitted so far (for timing a frame).
    void finish();
    // The current framebuffer, rows top first.
    Bitmap readPixels() const;

    struct FrameStats {
        int drawCalls = 0;
        int meshes = 0;
        int widgets = 0;
        int columns = 0;  // piles drawn as one prism each (RenderSettings::stacksAsColumns)
        double cpuMs = 0;  // time spent building and submitting the frame on the CPU
        // The part of cpuMs spent walking the scene and filling the draw lists, before any
        // graphics call: what the game itself costs, whatever the driver does with it.
        double buildMs = 0;
    };
    const FrameStats& lastFrame() const;

    PictureLibrary& pictures();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pf
