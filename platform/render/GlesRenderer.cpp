// Start, release and the public calls; a frame draws the world, then the canvas. The parts are
// in GlesRenderer_Impl.h (a map of the sources is at its top).
#include "platform/render/GlesRenderer.h"

#include "platform/render/GlesRenderer_Impl.h"

namespace pf {

// Owns the renderer's life cycle and the fixed order of a frame. `init` always releases first,
// then builds the one program it cannot start without, the meshes and the unit quad, and sets
// `ready` last; `draw`, `finish` and `screenshot` do nothing until then. `release` returns at once
// when not `ready`, so the destructor can run it after an earlier call. A frame resets the stats,
// advances the frame number, sets the GL state, then draws world and canvas.
void GlesRenderer::Impl::release() {
    if (!ready) return;
    // A slot that was never filled holds 0 names, which GL ignores when deleting.
    for (GpuMesh* m :
         {&meshes[0], &meshes[1], &meshes[2], &meshes[3], &meshes[4], &meshes[5], &particleMesh}) {
        glDeleteVertexArrays(1, &m->vao);
        glDeleteBuffers(1, &m->vbo);
        glDeleteBuffers(1, &m->ibo);
    }
    glDeleteVertexArrays(1, &uiQuad.vao);
    glDeleteBuffers(1, &uiQuad.vbo);
    glDeleteBuffers(1, &meshInstanceVbo);
    glDeleteBuffers(1, &uiInstanceVbo);
    glDeleteTextures(1, &bandTexture);
    bandTexture = 0;
    bandRows = 0;
    for (auto& [k, t] : pictureTextures) glDeleteTextures(1, &t.id);
    for (auto& [k, t] : textTextures) glDeleteTextures(1, &t.id);
    pictureTextures.clear();
    textTextures.clear();
    for (auto& p : meshProgs) glDeleteProgram(p.id);
    for (auto& p : uiProgs) glDeleteProgram(p.id);
    meshProgs = {};
    uiProgs = {};
    meshes = {};
    particleMesh = {};
    // `uploadInstances` allocates only when the data outgrows the capacity, so a value kept here
    // would make it write into new buffers that have no store yet.
    meshInstanceCapacity = uiInstanceCapacity = 0;
    ready = false;
}

bool GlesRenderer::Impl::init(Log* l) {
    log = l;
    // The plain canvas program is built now, so that shaders that cannot build fail here
    // rather than in the middle of a frame; the lit solid board's follows after the first
    // frame (buildDeferredPrograms), or when first drawn.
    if (!uiProgram(0)) return false;
    glGenBuffers(1, &meshInstanceVbo);
    glGenBuffers(1, &uiInstanceVbo);
    for (MeshKind k :
         {MeshKind::HexPrism, MeshKind::Box, MeshKind::Sphere, MeshKind::Cylinder, MeshKind::Quad})
        meshes[size_t(k)] = uploadMesh(buildMesh(k));
    particleMesh = uploadMesh(buildSphere(6, 10));
    const float unit[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    glGenVertexArrays(1, &uiQuad.vao);
    glBindVertexArray(uiQuad.vao);
    glGenBuffers(1, &uiQuad.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, uiQuad.vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof unit, unit, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    // glVertexAttribPointer records the buffer bound at that moment, so the instance buffer must
    // be bound before `pointUiInstances`.
    glBindBuffer(GL_ARRAY_BUFFER, uiInstanceVbo);
    for (GLuint a = 1; a <= 5; ++a) {
        glEnableVertexAttribArray(a);
        // One step per instance: the six corners share a record.
        glVertexAttribDivisor(a, 1);
    }
    pointUiInstances(0);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    uiQuad.count = 6;
    ready = true;
    // The font is opened when the first label is drawn: a start without text stays quick.
    textTried = false;
    text.reset();
    return true;
}

GlesRenderer::GlesRenderer() : impl_(std::make_unique<Impl>()) {}
GlesRenderer::~GlesRenderer() = default;

bool GlesRenderer::init(Log* log) {
    impl_->release();
    impl_->error.clear();
    if (!impl_->init(log)) {
        if (log) log->error(impl_->error);
        return false;
    }
    GLint vp[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, vp);
    if (vp[2] > 0 && vp[3] > 0) impl_->viewport = {vp[2], vp[3]};
    return true;
}

void GlesRenderer::prepareText() {
    auto& d = *impl_;
    // `textMaking` stays valid until its result is taken, so a second call starts nothing. The
    // lambda captures nothing, so the worker shares no state with the renderer.
    if (d.text || d.textMaking.valid()) return;
    // Without threads the font is opened when the first label is drawn.
    d.textMaking = std::async(Has_Threads ? std::launch::async : std::launch::deferred,
                              [] { return std::make_unique<TextRasterizer>(); });
}

bool GlesRenderer::buildDeferredPrograms() {
    return impl_->ready && impl_->meshProgram(kMeshLit) && impl_->meshProgram(kMeshLit | kMeshFlat);
}

const std::string& GlesRenderer::error() const {
    return impl_->error;
}
void GlesRenderer::setViewport(glm::ivec2 pixels) {
    // At least 1 by 1: {0, 600} becomes {1, 600}. GL gets the size at the next `draw`.
    impl_->viewport = glm::max(pixels, glm::ivec2(1));
}
glm::ivec2 GlesRenderer::viewport() const {
    return impl_->viewport;
}
const GlesRenderer::FrameStats& GlesRenderer::lastFrame() const {
    return impl_->stats;
}
PictureLibrary& GlesRenderer::pictures() {
    return impl_->pictures;
}

void GlesRenderer::draw(World& world) {
    auto& d = *impl_;
    if (!d.ready) return;
    auto started = std::chrono::steady_clock::now();
    d.stats = {};
    // Programs start at frame 0 and compare it with this number to see whether their uniforms are
    // due, so it must move on before anything is drawn.
    ++d.frame;
    glViewport(0, 0, d.viewport.x, d.viewport.y);
    glm::vec4 clear;
    bool mirrored = false;
    d.setupView(world, settings, clear, mirrored);
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClearDepthf(1);
    // glClear obeys the depth mask, so writing must be on for the depth buffer to be cleared.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Set afresh each frame, because the canvas pass turns depth testing and culling off.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // A mirrored view reverses the winding of every triangle.
    glFrontFace(mirrored ? GL_CW : GL_CCW);
    glEnable(GL_BLEND);
    // Expects colours already multiplied by their alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    d.roundedInPieces = settings.roundedInPieces;
    d.drawWorld(world, settings);
    d.drawCanvas(world);
    glBindVertexArray(0);
    // Only after both passes, when no batch still needs a cached label's texture.
    d.evictText();
    d.stats.cpuMs = Impl::msSince(started);
}

void GlesRenderer::finish() {
    if (impl_->ready) glFinish();
}

Bitmap GlesRenderer::readPixels() const {
    Bitmap img(impl_->viewport.x, impl_->viewport.y);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    // GL returns the bottom row first.
    img.flipVertically();
    // Blending leaves its own alpha in the framebuffer; the picture is made opaque.
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

bool GlesRenderer::screenshot(const std::string& path) {
    if (!impl_->ready) return false;
    std::string err;
    if (!writePng(path, readPixels(), &err)) {
        if (impl_->log) impl_->log->error(err);
        return false;
    }
    return true;
}

}  // namespace pf
