#pragma once
#include <glm/glm.hpp>
#include <string>

namespace pf {

class World;

// Draws the active scene of a world. The game never talks to the graphics API; it only describes
// what to draw through components, and one of these backends walks them.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // The size of the target in pixels (the window's drawable size).
    virtual void setViewport(glm::ivec2 pixels) = 0;
    virtual glm::ivec2 viewport() const = 0;
    virtual void draw(World& world) = 0;
    // Reads back the last drawn frame into a PNG file. False when there is nothing to read.
    virtual bool screenshot(const std::string& path) = 0;
};

// For headless runs: draws nothing, counts frames.
class NullRenderer : public RenderBackend {
public:
    void setViewport(glm::ivec2 pixels) override { viewport_ = pixels; }
    glm::ivec2 viewport() const override { return viewport_; }
    void draw(World&) override { ++frames_; }
    bool screenshot(const std::string&) override { return false; }
    long frames() const { return frames_; }

private:
    glm::ivec2 viewport_{540, 960};
    long frames_ = 0;
};

}  // namespace pf
