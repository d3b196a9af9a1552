#pragma once
// The OpenGL ES renderer's private parts, shared by its sources:
//   GlesRenderer.cpp           start, release and the public calls (a frame: world, then canvas)
//   GlesRenderer_Programs.cpp  the shader sources and the programs built from them, by kind
//   GlesRenderer_World.cpp     the world pass: meshes gathered and batched (columns, decals,
//                              bursts, labels), then drawn
//   GlesRenderer_Canvas.cpp    the canvas pass: rectangles, pictures and text of the interface
//   GlesRenderer_Text.cpp      textures: pictures, and the text cache
// Here: the instance and batch records, and GlesRenderer::Impl itself.
#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <future>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <unordered_map>
#include <unordered_set>

#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/log/Log.h"
#include "platform/material/ParticleBurst.h"
#include "platform/material/Renderer.h"
#include "platform/object/World.h"
#include "platform/picture/PictureLibrary.h"
#include "platform/render/GlesRenderer.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/TextRasterizer.h"
#include "platform/time/IdleWorker.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace pf {
namespace gles {

// The kinds of canvas rectangle, as bits of the program that draws them.
enum UiKind : uint8_t {
    kUiTextured = 1,
    kUiRounded = 2,
    kUiGloss = 4,
    kUiLinearFill = 8,
    kUiRadialFill = 16,
    kUiKinds = 32
};

// The kinds of mesh batch, likewise.
enum MeshKindBits : uint8_t {
    kMeshCut = 1,
    kMeshLit = 2,
    kMeshTextured = 4,
    kMeshFlat = 8,
    kMeshBanded = 16,
    kMeshKinds = 32
};

// The texture of column colours is this many texels wide (a power of two: a pixel finds its
// texel with a mask and a shift, which a software renderer does for many pixels at once, where a
// division it would do one by one).
constexpr int kBandsShift = 8, kBandsWide = 1 << kBandsShift;

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    GLsizei flatCount = 0;  // the flat triangles' indices, which come first
};

struct Texture {
    GLuint id = 0;
    int width = 0, height = 0;
    uint64_t lastUsed = 0;
};

struct MeshInstance {
    glm::mat4 model;
    glm::vec3 normal0, normal1, normal2;  // columns of the normal matrix
    glm::vec4 color;
    glm::vec4 emissionFill;  // emission, then the fill fraction (above 1: no cut)
};

struct UiInstance {
    glm::vec4 originAxisU;
    glm::vec4 axisVRadiusGloss;
    glm::vec4 color;
    glm::vec4 fill;              // method, amount, origin, clockwise
    glm::vec4 part{0, 0, 1, 1};  // the piece drawn, from its lowest to its highest units
};

struct DrawItem {
    const Renderer* renderer;
    glm::mat4 model;
    glm::vec4 color;
    glm::vec3 emission;
    float fill;
    float depth;  // distance along the view: solid ones front to back, see-through back to front
    int order;
    uint32_t index;  // walk order, which breaks ties so the frame is the same every time
    MeshKind kind;
    bool seeThrough;
    bool hasMaterial;
    int32_t column;  // the column it is drawn in, or -1
};

// How a run of instances meets the depth buffer.
enum class Pass : uint8_t { Solid, SeeThrough, Decal, Label, Particle };

struct Batch {
    MeshKind kind;
    Pass pass;
    bool cut, lit, clearDepth;
    GLuint tex;
    uint32_t first, count;
    bool banded = false;  // columns, their colours from the band texture
};

// A textured quad waiting for its texture's batch (decals, labels).
struct Decal {
    GLuint tex;
    uint32_t seq;
    MeshInstance instance;
};

struct TextKey {
    std::string text;
    int px = 0, wrap = 0, outline = 0;
    bool bold = false;
    bool operator==(const TextKey&) const = default;
};

struct TextKeyHash {
    size_t operator()(const TextKey& k) const {
        size_t h = std::hash<std::string>()(k.text);
        for (int v : {k.px, k.wrap, k.outline, int(k.bold)}) h = h * 1000003u ^ size_t(v);
        return h;
    }
};

}  // namespace gles

// The renderer's sources use these records by their own names.
using namespace gles;

struct GlesRenderer::Impl {
    Log* log = nullptr;
    std::string error;
    bool ready = false;
    glm::ivec2 viewport{540, 960};
    FrameStats stats;
    uint64_t frame = 0;

    // By kind bits; each is built the first time a batch of its kind is drawn.
    struct MeshProgram {
        GLuint id = 0;
        GLint viewProj = -1, lightDir = -1, ambient = -1, eye = -1, tex = -1, bands = -1;
        uint64_t frame = 0;  // the frame whose view it was last given
    };
    std::array<MeshProgram, kMeshKinds> meshProgs{};
    struct UiProgram {
        GLuint id = 0;
        GLint viewport = -1, tex = -1;
        uint64_t frame = 0;
    };
    std::array<UiProgram, kUiKinds> uiProgs{};
    std::array<GpuMesh, 6> meshes{};
    // Particles are a few pixels across: a coarse sphere has the same outline there.
    GpuMesh particleMesh;
    GpuMesh uiQuad;
    GLuint meshInstanceVbo = 0, uiInstanceVbo = 0;
    GLsizeiptr meshInstanceCapacity = 0, uiInstanceCapacity = 0;

    PictureLibrary pictures;
    std::unordered_map<std::string, Texture> pictureTextures;
    std::unordered_set<std::string> warnedPictures;
    std::unique_ptr<TextRasterizer> text;
    std::future<std::unique_ptr<TextRasterizer>> textMaking;  // see GlesRenderer::prepareText
    bool textTried = false;
    std::unordered_map<TextKey, Texture, TextKeyHash> textTextures;
    TextKey textKey;  // reused for look-ups, so finding a cached label allocates nothing

    // Per-frame lists, kept between frames so a steady frame allocates nothing.
    std::vector<DrawItem> items;
    std::vector<WorldText*> labels;
    std::vector<ParticleBurst*> bursts;
    std::vector<glm::vec3> labelSpots;
    std::vector<MeshInstance> instances;
    std::vector<Batch> batches;
    std::vector<Decal> decals;
    std::vector<UiInstance> uiInstances;
    struct UiBatch {
        GLuint tex;
        uint8_t kind;
        uint32_t first, count;
    };
    std::vector<UiBatch> uiBatches;

    // View of the frame being drawn
    glm::mat4 viewProj{1};
    glm::vec3 eye{0};

    ~Impl() { release(); }

    void release();

    // The instance attributes of a VAO, read from `offset` in the instance buffer.
    void pointMeshInstances(size_t offset);

    void pointUiInstances(size_t offset);

    GpuMesh uploadMesh(MeshData d);

    // The program of a kind of mesh batch, built on first use (null when it does not build).
    MeshProgram* meshProgram(int kind);

    UiProgram* uiProgram(int kind);

    bool init(Log* l);

    TextRasterizer* rasterizer();

    const Texture* picture(const std::string& name);

    const Texture* textTexture(const std::string& s, int px, bool bold, int wrap, int outline = 0);

    // Labels that changed (a counting score) would pile up; drop what has not been drawn lately.
    void evictText();
    void setupView(World& world, const RenderSettings& s, glm::vec4& clear, bool& mirrored);

    bool labelOnTop(const glm::mat4& model) const;

    // Adds one instance, joining the last batch when it draws the same way.
    void push(MeshKind kind, Pass pass, bool cut, bool lit, GLuint tex, const MeshInstance& in,
              bool banded = false);

    // Columns: upright solid prisms of one shape and footprint stacked one right on another, each
    // an equal height (a settled pile of chips), are drawn as one tall prism whose colour
    // changes from piece to piece. The faces between the pieces are hidden and the thin sides
    // become one surface, which costs a software renderer far less to fill.
    struct Column {
        MeshInstance instance;
        bool pushed;
    };
    std::vector<Column> columns;
    std::vector<glm::vec4> bandColours;  // the pieces' colours, bottom first, column after column
    std::vector<uint32_t> stackable;
    GLuint bandTexture = 0;
    int bandRows = 0;  // rows of bandTexture

    // For an upright prism standing either way up (a piece flipped upside down turns about x),
    // the vectors of its footprint as if it stood the right way: the prisms' cross-sections
    // are the same mirrored in z.
    static bool columnPiece(const DrawItem& it, glm::vec3& across, glm::vec3& deep) {
        if (it.seeThrough || it.fill < 1 || !prism(it.kind)) return false;
        const glm::mat4& m = it.model;
        const float up = m[1].y, size = glm::length(glm::vec3(m[0]));
        if (std::abs(up) < 1e-6f || std::abs(m[1].x) > 1e-4f * std::abs(up) ||
            std::abs(m[1].z) > 1e-4f * std::abs(up) || std::abs(m[0].y) > 1e-4f * size ||
            std::abs(m[2].y) > 1e-4f * size || glm::determinant(glm::mat3(m)) <= 0)
            return false;
        across = glm::vec3(m[0]);
        deep = up > 0 ? glm::vec3(m[2]) : -glm::vec3(m[2]);
        return true;
    }

    void findColumns(const RenderSettings& s);

    // Whether piece b rests right on piece a, the same shape, footprint, height and glow.
    template <class Cell>
    bool onTop(uint32_t ia, uint32_t ib, const Cell& cell) const {
        const DrawItem &a = items[ia], &b = items[ib];
        if (a.order != b.order || a.kind != b.kind || a.emission != b.emission ||
            cell(ia, 0) != cell(ib, 0) || cell(ia, 2) != cell(ib, 2))
            return false;
        glm::vec3 acrossA, deepA, acrossB, deepB;
        columnPiece(a, acrossA, deepA);
        columnPiece(b, acrossB, deepB);
        const float size = glm::length(acrossA), tol = 1e-5f * size;
        const float ha = std::abs(a.model[1].y), hb = std::abs(b.model[1].y);
        const glm::vec2 ca(a.model[3].x, a.model[3].z), cb(b.model[3].x, b.model[3].z);
        auto near = [&](glm::vec3 u, glm::vec3 v) {
            return glm::all(glm::lessThanEqual(glm::abs(u - v), glm::vec3(tol)));
        };
        return near(acrossA, acrossB) && near(deepA, deepB) && std::abs(ha - hb) <= 1e-4f * ha &&
               glm::all(glm::lessThanEqual(glm::abs(ca - cb), glm::vec2(tol))) &&
               std::abs((b.model[3].y - 0.5f * hb) - (a.model[3].y + 0.5f * ha)) <= 1e-3f * ha;
    }

    void makeColumn(size_t from, size_t to);

    void uploadBands();

    // Footprints of the upright solid prisms of one sorting order, by the grid cell of their
    // centre: a decal under a mesh resting on it is never seen, and not drawing it saves a
    // textured quad per piece of every pile.
    struct Lid {
        int cx, cz;
        float bottom, radius;
        glm::vec2 centre;
    };
    std::vector<Lid> lids;
    static constexpr float kLidCell = 0.25f;

    static bool upright(const glm::mat4& m) {
        return std::abs(m[0].y) < 1e-4f && std::abs(m[2].y) < 1e-4f && m[1].y > 0 &&
               std::abs(m[1].x) < 1e-4f && std::abs(m[1].z) < 1e-4f;
    }
    static bool prism(MeshKind k) {
        return k == MeshKind::HexPrism || k == MeshKind::Cylinder || k == MeshKind::Box;
    }

    void gatherLids(size_t from, size_t to);

    bool decalCovered(const DrawItem& it) const;

    // A material's decal printed on the top face of its mesh: the quad turned to face +y, just
    // above it, placed and left out by the decal's own rules.
    bool decalFor(const DrawItem& it, const RenderSettings& s, GLuint& tex, MeshInstance& out);

    void collect(World& world);

    void buildWorldBatches(const RenderSettings& s);

    void pushDecals(Pass pass);

    void buildBursts();

    void buildLabels();

    template <class T>
    static void uploadInstances(GLuint vbo, GLsizeiptr& capacity, const std::vector<T>& data) {
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        auto bytes = GLsizeiptr(data.size() * sizeof(T));
        // One store, grown when too small and written over each frame: a store given afresh each
        // frame is a heap allocation inside a software driver every frame.
        if (bytes > capacity) {
            capacity = std::max(bytes, capacity * 2);
            glBufferData(GL_ARRAY_BUFFER, capacity, nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, data.data());
    }

    void setPass(Pass p);

    const MeshProgram* currentMeshProgram = nullptr;

    void drawPart(int kind, GLsizei first, GLsizei count, const Batch& b, const RenderSettings& s,
                  const glm::vec3& light);

    void drawBatches(const RenderSettings& s);

    void drawWorld(World& world, const RenderSettings& s);

    // --- canvas ---

    struct Quad {
        glm::vec2 origin, axisU, axisV;
    };

    void uiDraw(const Quad& q, glm::vec4 color, const Texture* tex, int fillMode = 0, float fill = 1,
                int fillOrigin = 0, bool cw = true, float radius = 0, float gloss = 0);

    void uiPush(const UiInstance& in, GLuint tex, int kind);

    // The units, along one side of an upright rectangle starting at pixel `origin` and running
    // `extent` pixels (either way), of the pixel edges at least `inset` pixels in from both ends.
    // False when nothing is left between them.
    static bool insetUnits(float origin, float extent, float inset, float& from, float& to) {
        const float lo = std::min(origin, origin + extent), hi = std::max(origin, origin + extent);
        const float a = std::ceil(lo + inset), b = std::floor(hi - inset);
        if (!(a < b)) return false;
        from = (extent > 0 ? a : b) - origin;
        to = (extent > 0 ? b : a) - origin;
        from /= extent;
        to /= extent;
        return true;
    }

    // A large upright rounded rectangle in one colour (the cards behind most screens, buttons)
    // is drawn in pieces: the shape's program on its four rounded corners and in thin strips along
    // its edges, a plain colour in between (with the button's light, `gloss`, where it has one),
    // where it covers every pixel whole (at least 2 pixels in from the edges, or past the corners'
    // reach, so the distance there is 2 or more). The plain pieces start and end on pixel edges,
    // so no pixel centre lies on a seam. False when the rectangle is better drawn whole.
    bool roundedInPieces = true;  // from the settings of the frame being drawn

    bool splitRounded(const Quad& q, float radius, const UiInstance& whole, int gloss);

    // A part of the rectangle given in its own 0..1 units.
    static Quad sub(const Quad& q, glm::vec2 min, glm::vec2 size) {
        return {q.origin + q.axisU * min.x + q.axisV * min.y, q.axisU * size.x, q.axisV * size.y};
    }

    static double msSince(std::chrono::steady_clock::time_point t) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
    }

    void drawCanvas(World& world);

    void drawImage(pf::Image& img, Quad q, glm::vec4 color);

    void drawText(Text& t, RectTransform& rt, const Quad& q, glm::vec4 color);
};

}  // namespace pf
