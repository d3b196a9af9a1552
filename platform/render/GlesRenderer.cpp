#include "platform/render/GlesRenderer.h"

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
namespace {

// Meshes are drawn instanced: each instance brings its placement, normal matrix, colour,
// emission and fill as vertex attributes, so a whole board of pieces is one draw. Compiled for
// each way a batch draws (see the fragment stage); LIT and FLAT change what is handed on.
const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iEmissionFill;
uniform mat4 uViewProj;
uniform vec3 uLightDir;
uniform float uAmbient;
uniform vec3 uEye;
// Every program places a vertex alike, so that decals and labels meet the surfaces they lie on.
invariant gl_Position;
out vec3 vLocal;
out vec2 vUv;
flat out vec4 vColor;
flat out vec4 vEmissionFill;
#ifdef LIT
// From the point to the eye. It is linear across a triangle, and so is its dot product with any
// direction that is the same over the whole triangle.
out vec3 vToEye;
#ifdef FLAT
out vec2 vFacing;        // normal and light direction dotted with vToEye
flat out vec2 vLight;    // normal dotted with the light direction; the diffuse shade
#else
out vec3 vNormal;
out float vLightToEye;   // light direction dotted with vToEye
#endif
#endif
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 w = model * vec4(aPos, 1.0);
    vLocal = aPos;
    vUv = aUv;
    vColor = iColor;
    vEmissionFill = iEmissionFill;
    gl_Position = uViewProj * w;
#ifdef LIT
    vec3 toEye = uEye - w.xyz;
    vToEye = toEye;
    vec3 n = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
#ifdef FLAT
    // The triangle's three normals are the same: so is everything that depends on the normal
    // and the light alone.
    n = normalize(n);
    float nl = dot(n, uLightDir);
    vFacing = vec2(dot(n, toEye), dot(uLightDir, toEye));
    vLight = vec2(nl, uAmbient + (1.0 - uAmbient) * max(nl, 0.0));
#else
    vNormal = n;
    vLightToEye = dot(uLightDir, toEye);
#endif
#endif
}
)";

// Compiled for each way a batch draws, with only the code it needs: CUT for partial fills and
// see-through surfaces (solid ones then never discard and can be depth-tested before shading),
// LIT for the lighting, FLAT for lit triangles whose normal is the same at all three corners
// (box faces, caps, quads: the big surfaces of a scene), TEXTURED for a picture.
// Full precision, as in every fragment program here: a software renderer (llvmpipe) carries out
// mediump in 16-bit floats, converting to and fro around every operation, which cost it more
// than half of a lit frame; a phone's GPU runs these few instructions either way.
const char* kMeshFs = R"(
precision highp float;
in vec3 vLocal;
in vec2 vUv;
flat in vec4 vColor;
flat in vec4 vEmissionFill;
#ifdef LIT
in vec3 vToEye;
#ifdef FLAT
in vec2 vFacing;
flat in vec2 vLight;
#else
in vec3 vNormal;
in float vLightToEye;
uniform vec3 uLightDir;
uniform float uAmbient;
#endif
#endif
uniform sampler2D uTex;
#ifdef BANDED
// The colours of a column's pieces, bottom first, from texel vColor.x on, vColor.y of them,
// each piece an equal share of the column's height.
uniform sampler2D uBands;
#endif
out vec4 fragColor;
#ifdef LIT
// 1/sqrt(x) for x > 0 to some 5 parts in a million (two Newton steps from a first guess read off
// the float's bits): on a software renderer the square root and division of inversesqrt() cost
// more than the rest of the lighting.
float fastInverseSqrt(float x) {
    float y = intBitsToFloat(0x5f3759df - (floatBitsToInt(x) >> 1));
    y *= 1.5 - 0.5 * x * y * y;
    return y * (1.5 - 0.5 * x * y * y);
}
#endif
void main() {
#ifdef CUT
    // Partial fill: the mesh shows up to this fraction of its height.
    if (vLocal.y + 0.5 > vEmissionFill.w) discard;
#endif
#ifdef BANDED
    int band = clamp(int(floor((vLocal.y + 0.5) * vColor.y)), 0, int(vColor.y) - 1) + int(vColor.x);
    vec4 color = texelFetch(uBands, ivec2(band & (kBandsWide - 1), band >> kBandsShift), 0);
#else
    vec4 color = vColor;
#endif
    vec4 base = vec4(color.rgb * color.a, color.a);
#ifdef TEXTURED
    base *= texture(uTex, vUv);
#endif
#ifdef CUT
    if (base.a < 0.004) discard;
#endif
    vec3 rgb = base.rgb;
#ifdef LIT
    // Every instruction here is paid for each lit pixel. The eye direction v is vToEye over its
    // length, so its dot products are the interpolated ones over that length: only the length is
    // worked out here. Back faces are culled, so the normal never needs flipping.
    float toEye = fastInverseSqrt(dot(vToEye, vToEye));
#ifdef FLAT
    float nl = vLight.x, shade = vLight.y;
    float nv = vFacing.x * toEye, lv = vFacing.y * toEye;
#else
    vec3 n = vNormal * fastInverseSqrt(dot(vNormal, vNormal));
    float nl = dot(n, uLightDir);
    float shade = uAmbient + (1.0 - uAmbient) * max(nl, 0.0);
    float nv = dot(n, vToEye) * toEye, lv = vLightToEye * toEye;
#endif
    // The half vector h = (l + v) / |l + v| is never built: n.h = (n.l + n.v) / |l + v|, and
    // |l + v|^2 = 2 + 2 l.v for unit l and v.
    float s1 = max((nl + nv) * fastInverseSqrt(max(2.0 + 2.0 * lv, 1e-6)), 0.0);
    // Highlight to the 40th power and rim to the 3rd, by multiplying.
    float s2 = s1 * s1, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8, s32 = s16 * s16;
    float spec = s32 * s8 * 0.22;
    float r1 = 1.0 - max(nv, 0.0);
    float rim = r1 * r1 * r1 * 0.10;
    rgb = rgb * shade + (spec + rim) * base.a;
#endif
    fragColor = vec4(rgb + vEmissionFill.rgb * base.a, base.a);
}
)";

// Canvas rectangles, instanced too: consecutive widgets sharing a texture go in one draw.
const char* kUiVs = R"(#version 300 es
layout(location = 0) in vec2 aUnit;
layout(location = 1) in vec4 iOriginAxisU;
layout(location = 2) in vec4 iAxisVRadiusGloss;
layout(location = 3) in vec4 iColor;
layout(location = 4) in vec4 iFill;
layout(location = 5) in vec4 iPart;  // the piece of the rectangle drawn, in its 0..1 units
uniform vec2 uViewport;
out vec2 vUnit;
flat out vec4 vColor;
flat out vec4 vFill;
flat out vec4 vShape;
void main() {
    vec2 axisU = iOriginAxisU.zw, axisV = iAxisVRadiusGloss.xy;
    // Picked, not interpolated: pieces of one rectangle meet on exactly the same pixels.
    vUnit = vec2(aUnit.x > 0.5 ? iPart.z : iPart.x, aUnit.y > 0.5 ? iPart.w : iPart.y);
    vec2 px = iOriginAxisU.xy + axisU * vUnit.x + axisV * vUnit.y;
    vColor = iColor;
    vFill = iFill;
    vShape = vec4(length(axisU), length(axisV), iAxisVRadiusGloss.zw);
    gl_Position = vec4(px.x / uViewport.x * 2.0 - 1.0, 1.0 - px.y / uViewport.y * 2.0, 0.0, 1.0);
}
)";

// Compiled for each kind of rectangle, with only the code it needs (most are a plain colour or a
// picture): TEXTURED, ROUNDED (a distance-drawn rounded rectangle), GLOSS (a raised button's
// light), LINEAR_FILL (horizontal or vertical reveal), RADIAL_FILL (a sweep).
const char* kUiFs = R"(
precision highp float;
in vec2 vUnit;
flat in vec4 vColor;
flat in vec4 vFill;   // method, amount, origin, clockwise
flat in vec4 vShape;  // size, corner radius, gloss
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    vec2 p = vUnit;
#if defined(LINEAR_FILL) || defined(RADIAL_FILL)
    int fillMode = int(vFill.x + 0.5);
    int fillOrigin = int(vFill.z + 0.5);
    float fill = vFill.y;
#endif
#ifdef LINEAR_FILL
    if (fillMode == 1) {
        float x = fillOrigin == 0 ? p.x : 1.0 - p.x;
        if (x > fill) discard;
    } else {
        float y = fillOrigin == 0 ? 1.0 - p.y : p.y;
        if (y > fill) discard;
    }
#endif
#ifdef RADIAL_FILL
    vec2 d = vec2(p.x - 0.5, 0.5 - p.y);
    float a = atan(d.y, d.x);
    float start = radians(-90.0 + 90.0 * float(fillOrigin));
    float rel = mod(vFill.w > 0.5 ? start - a : a - start, 6.2831853);
    if (rel > fill * 6.2831853) discard;
#endif
    vec4 c = vec4(vColor.rgb * vColor.a, vColor.a);
#ifdef TEXTURED
    c *= texture(uTex, p);
#endif
#if defined(ROUNDED) || defined(GLOSS)
    float radius = vShape.z;
    vec2 size = vShape.xy;
#endif
#ifdef ROUNDED
    vec2 q = abs((p - 0.5) * size) - (size * 0.5 - vec2(radius));
    float sd = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    c *= clamp(0.5 - sd, 0.0, 1.0);
#endif
#ifdef GLOSS
    // A soft light band on the upper part and a darker lip at the bottom: a raised button.
    float gloss = vShape.w;
    float lip = smoothstep(size.y - radius * 0.5, size.y, p.y * size.y + radius * 0.35);
    c.rgb *= mix(1.0 + 0.12 * gloss * (1.0 - p.y), 0.72, lip * gloss);
#endif
    fragColor = c;
}
)";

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

GLuint compile(GLenum type, const char* src, std::string& error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[2048];
        glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
        error = std::string("shader does not compile: ") + buf;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint link(const char* vs, const char* fs, std::string& error) {
    GLuint v = compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return 0;
    GLuint f = compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[2048];
        glGetProgramInfoLog(p, sizeof buf, nullptr, buf);
        error = std::string("shaders do not link: ") + buf;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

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

// A point on a unit sphere from a particle's index, the same every frame.
glm::vec3 particleDirection(int i, uint64_t seed) {
    uint64_t h = (uint64_t(i) + 1) * 0x9E3779B97F4A7C15ull ^ seed;
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
    float u = float(h & 0xffff) / 65535.0f, v = float((h >> 16) & 0xffff) / 65535.0f;
    float z = 0.2f + 0.8f * u;  // upper hemisphere mostly: bursts rise
    float phi = 6.2831853f * v, r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(phi), z, r * std::sin(phi)};
}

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

glm::mat3 normalMatrix(const glm::mat4& m) {
    return glm::transpose(glm::inverse(glm::mat3(m)));
}

MeshInstance meshInstance(const glm::mat4& model, glm::vec4 color, glm::vec3 emission, float fill, bool lit) {
    MeshInstance in;
    in.model = model;
    glm::mat3 nm = lit ? normalMatrix(model) : glm::mat3(1);
    in.normal0 = nm[0];
    in.normal1 = nm[1];
    in.normal2 = nm[2];
    in.color = color;
    in.emissionFill = glm::vec4(emission, fill);
    return in;
}

}  // namespace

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

    void release() {
        if (!ready) return;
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
        meshInstanceCapacity = uiInstanceCapacity = 0;
        ready = false;
    }

    // The instance attributes of a VAO, read from `offset` in the instance buffer.
    void pointMeshInstances(size_t offset) {
        auto at = [&](size_t field) { return reinterpret_cast<const void*>(offset + field); };
        const GLsizei stride = sizeof(MeshInstance);
        for (int c = 0; c < 4; ++c)
            glVertexAttribPointer(GLuint(3 + c), 4, GL_FLOAT, GL_FALSE, stride,
                                  at(offsetof(MeshInstance, model) + sizeof(glm::vec4) * size_t(c)));
        glVertexAttribPointer(7, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, normal0)));
        glVertexAttribPointer(8, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, normal1)));
        glVertexAttribPointer(9, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, normal2)));
        glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, color)));
        glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, emissionFill)));
    }

    void pointUiInstances(size_t offset) {
        const GLsizei stride = sizeof(UiInstance);
        for (int i = 0; i < 5; ++i)
            glVertexAttribPointer(GLuint(1 + i), 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offset + sizeof(glm::vec4) * size_t(i)));
    }

    GpuMesh uploadMesh(MeshData d) {
        GpuMesh m;
        m.flatCount = GLsizei(flatTrianglesFirst(d));
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(d.vertices.size() * sizeof(MeshVertex)), d.vertices.data(),
                     GL_STATIC_DRAW);
        glGenBuffers(1, &m.ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(d.indices.size() * sizeof(uint16_t)),
                     d.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              (void*)offsetof(MeshVertex, position));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              (void*)offsetof(MeshVertex, normal));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, uv));
        glBindBuffer(GL_ARRAY_BUFFER, meshInstanceVbo);
        for (GLuint a = 3; a <= 11; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        pointMeshInstances(0);
        glBindVertexArray(0);
        m.count = GLsizei(d.indices.size());
        return m;
    }

    // The program of a kind of mesh batch, built on first use (null when it does not build).
    MeshProgram* meshProgram(int kind) {
        MeshProgram& p = meshProgs[size_t(kind)];
        if (p.id) return &p;
        std::string defs = "#version 300 es\n";
        if (kind & kMeshCut) defs += "#define CUT 1\n";
        if (kind & kMeshLit) defs += "#define LIT 1\n";
        if (kind & kMeshFlat) defs += "#define FLAT 1\n";
        if (kind & kMeshTextured) defs += "#define TEXTURED 1\n";
        if (kind & kMeshBanded)
            defs += "#define BANDED 1\nconst int kBandsShift = " + std::to_string(kBandsShift) +
                    ", kBandsWide = " + std::to_string(kBandsWide) + ";\n";
        p.id = link((defs + kMeshVs).c_str(), (defs + kMeshFs).c_str(), error);
        if (!p.id) {
            if (log && ready) log->error(error);  // init reports its own
            return nullptr;
        }
        auto loc = [&](const char* n) { return glGetUniformLocation(p.id, n); };
        p.viewProj = loc("uViewProj");
        p.lightDir = loc("uLightDir");
        p.ambient = loc("uAmbient");
        p.eye = loc("uEye");
        p.tex = loc("uTex");
        p.bands = loc("uBands");
        return &p;
    }

    UiProgram* uiProgram(int kind) {
        UiProgram& p = uiProgs[size_t(kind)];
        if (p.id) return &p;
        std::string fs = "#version 300 es\n";
        if (kind & kUiTextured) fs += "#define TEXTURED 1\n";
        if (kind & kUiRounded) fs += "#define ROUNDED 1\n";
        if (kind & kUiGloss) fs += "#define GLOSS 1\n";
        if (kind & kUiLinearFill) fs += "#define LINEAR_FILL 1\n";
        if (kind & kUiRadialFill) fs += "#define RADIAL_FILL 1\n";
        p.id = link(kUiVs, (fs + kUiFs).c_str(), error);
        if (!p.id) {
            if (log && ready) log->error(error);  // init reports its own
            return nullptr;
        }
        p.viewport = glGetUniformLocation(p.id, "uViewport");
        p.tex = glGetUniformLocation(p.id, "uTex");
        return &p;
    }

    bool init(Log* l) {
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
        glBindBuffer(GL_ARRAY_BUFFER, uiInstanceVbo);
        for (GLuint a = 1; a <= 5; ++a) {
            glEnableVertexAttribArray(a);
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

    TextRasterizer* rasterizer() {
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

    const Texture* picture(const std::string& name) {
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

    const Texture* textTexture(const std::string& s, int px, bool bold, int wrap, int outline = 0) {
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

    // Labels that changed (a counting score) would pile up; drop what has not been drawn lately.
    void evictText() {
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
    void setupView(World& world, const RenderSettings& s, glm::vec4& clear, bool& mirrored) {
        float aspect = float(viewport.x) / float(std::max(viewport.y, 1));
        if (Camera* cam = Camera::main(world)) {
            glm::mat4 view = cam->viewMatrix();
            viewProj = cam->projectionMatrix() * view;
            eye = cam->transform().position();
            clear = cam->backgroundColor;
            mirrored = glm::determinant(glm::mat3(view)) < 0;
            return;
        }
        // No camera in the scene: look down at the board from the player's side.
        eye = glm::vec3(0, 12, -9);
        glm::vec3 target(0, 0, 0.5f), up(0, 1, 0);
        glm::vec3 f = glm::normalize(target - eye), r = glm::normalize(glm::cross(up, f)),
                  u = glm::cross(f, r);
        glm::mat4 view(1);
        for (int i = 0; i < 3; ++i) {
            view[i][0] = r[i];
            view[i][1] = u[i];
            view[i][2] = -f[i];
        }
        view[3] = glm::vec4(-glm::dot(r, eye), -glm::dot(u, eye), glm::dot(f, eye), 1);
        viewProj = glm::perspective(glm::radians(50.0f), aspect, 0.3f, 200.0f) * view;
        clear = s.clearColor;
        mirrored = true;
    }

    bool labelOnTop(const glm::mat4& model) const {
        glm::vec3 top = glm::vec3(model * glm::vec4(0, 0.5f, 0, 1));
        float radius = 0.5f * glm::length(glm::vec3(model[0]));
        for (const glm::vec3& p : labelSpots) {
            glm::vec3 d = p - top;
            if (d.y > -0.05f && d.y < 0.6f && glm::length(glm::vec2(d.x, d.z)) < radius) return true;
        }
        return false;
    }

    // Adds one instance, joining the last batch when it draws the same way.
    void push(MeshKind kind, Pass pass, bool cut, bool lit, GLuint tex, const MeshInstance& in,
              bool banded = false) {
        if (!meshes[size_t(kind)].count) return;
        auto n = uint32_t(instances.size());
        instances.push_back(in);
        if (!batches.empty()) {
            Batch& b = batches.back();
            if (b.count && b.kind == kind && b.pass == pass && b.cut == cut && b.lit == lit && b.tex == tex &&
                b.banded == banded && b.first + b.count == n) {
                ++b.count;
                return;
            }
        }
        batches.push_back({kind, pass, cut, lit, false, tex, n, 1, banded});
    }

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

    void findColumns(const RenderSettings& s) {
        columns.clear();
        bandColours.clear();
        stackable.clear();
        glm::vec3 across, deep;
        for (uint32_t i = 0; i < items.size(); ++i) {
            items[i].column = -1;
            if (s.stacksAsColumns && columnPiece(items[i], across, deep)) stackable.push_back(i);
        }
        if (stackable.size() < 2) return;
        // Pieces of one pile side by side: by sorting order, shape, place on the ground (to a
        // hundredth of the footprint) and height.
        auto cell = [&](uint32_t i, int axis) {
            const glm::mat4& m = items[i].model;
            return int64_t(std::floor(m[3][axis] / (0.01f * glm::length(glm::vec3(m[0])))));
        };
        std::sort(stackable.begin(), stackable.end(), [&](uint32_t a, uint32_t b) {
            const DrawItem &x = items[a], &y = items[b];
            if (x.order != y.order) return x.order < y.order;
            if (x.kind != y.kind) return x.kind < y.kind;
            if (cell(a, 0) != cell(b, 0)) return cell(a, 0) < cell(b, 0);
            if (cell(a, 2) != cell(b, 2)) return cell(a, 2) < cell(b, 2);
            if (x.model[3].y != y.model[3].y) return x.model[3].y < y.model[3].y;
            return a < b;
        });
        size_t first = 0;
        for (size_t k = 1; k <= stackable.size(); ++k) {
            if (k < stackable.size() && onTop(stackable[k - 1], stackable[k], cell)) continue;
            if (k - first >= 2) makeColumn(first, k);
            first = k;
        }
    }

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

    void makeColumn(size_t from, size_t to) {
        const DrawItem& low = items[stackable[from]];
        const DrawItem& high = items[stackable[to - 1]];
        glm::vec3 across, deep;
        columnPiece(low, across, deep);
        const float bottom = low.model[3].y - 0.5f * std::abs(low.model[1].y);
        const float top = high.model[3].y + 0.5f * std::abs(high.model[1].y);
        glm::mat4 m(glm::vec4(across, 0), glm::vec4(0, top - bottom, 0, 0), glm::vec4(deep, 0),
                    glm::vec4(low.model[3].x, 0.5f * (bottom + top), low.model[3].z, 1));
        const auto id = int32_t(columns.size());
        const glm::vec4 bands(float(bandColours.size()), float(to - from), 0, 1);
        for (size_t k = from; k < to; ++k) {
            items[stackable[k]].column = id;
            bandColours.push_back(items[stackable[k]].color);
        }
        columns.push_back({meshInstance(m, bands, low.emission, 2.0f, true), false});
        ++stats.columns;
    }

    void uploadBands() {
        if (bandColours.empty()) return;
        const int rows = int((bandColours.size() + kBandsWide - 1) / kBandsWide);
        bandColours.resize(size_t(rows) * kBandsWide, glm::vec4(0));
        glActiveTexture(GL_TEXTURE1);
        if (!bandTexture) {
            glGenTextures(1, &bandTexture);
            glBindTexture(GL_TEXTURE_2D, bandTexture);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        } else {
            glBindTexture(GL_TEXTURE_2D, bandTexture);
        }
        if (rows > bandRows) {
            bandRows = std::max(rows, bandRows * 2);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kBandsWide, bandRows, 0, GL_RGBA, GL_FLOAT, nullptr);
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kBandsWide, rows, GL_RGBA, GL_FLOAT, bandColours.data());
        glActiveTexture(GL_TEXTURE0);
    }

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

    void gatherLids(size_t from, size_t to) {
        lids.clear();
        for (size_t i = from; i < to; ++i) {
            const DrawItem& it = items[i];
            if (!prism(it.kind) || it.fill < 1 || !upright(it.model)) continue;
            glm::vec3 c(it.model[3]);
            // The hexagon's inner radius, which the cylinder and box also reach.
            float r =
                0.433f * std::min(glm::length(glm::vec3(it.model[0])), glm::length(glm::vec3(it.model[2])));
            lids.push_back({int(std::floor(c.x / kLidCell)), int(std::floor(c.z / kLidCell)),
                            c.y - 0.5f * it.model[1].y, r, glm::vec2(c.x, c.z)});
        }
        std::sort(lids.begin(), lids.end(),
                  [](const Lid& a, const Lid& b) { return a.cx != b.cx ? a.cx < b.cx : a.cz < b.cz; });
    }

    bool decalCovered(const DrawItem& it) const {
        if (lids.empty() || !upright(it.model)) return false;
        glm::vec3 c(it.model[3]);
        float height = it.model[1].y, top = c.y + 0.5f * height;
        // The decal's reach from the centre, its corners included.
        float reach =
            0.4f * std::max(glm::length(glm::vec3(it.model[0])), glm::length(glm::vec3(it.model[2])));
        int cx = int(std::floor(c.x / kLidCell)), cz = int(std::floor(c.z / kLidCell));
        for (int x = cx - 1; x <= cx + 1; ++x)
            for (int z = cz - 1; z <= cz + 1; ++z) {
                Lid key{x, z, 0, 0, {}};
                auto range = std::equal_range(lids.begin(), lids.end(), key, [](const Lid& a, const Lid& b) {
                    return a.cx != b.cx ? a.cx < b.cx : a.cz < b.cz;
                });
                for (auto l = range.first; l != range.second; ++l) {
                    float gap = l->bottom - top;
                    // Resting on it (a slit seen into from the side at a low camera stays narrow); the mesh's
                    // own footprint lies a whole height down and never counts.
                    if (gap < -0.01f * height || gap > 0.5f * height) continue;
                    if (glm::length(l->centre - glm::vec2(c.x, c.z)) + reach + 2 * std::max(gap, 0.0f) <=
                        l->radius)
                        return true;
                }
            }
        return false;
    }

    // A material's decal printed on the top face of its mesh: the quad turned to face +y, just
    // above it, placed and left out by the decal's own rules.
    bool decalFor(const DrawItem& it, const RenderSettings& s, GLuint& tex, MeshInstance& out) {
        if (!s.decals || !it.hasMaterial || it.fill < 1) return false;
        if (!prism(it.kind)) return false;
        const TopDecal& decal = it.renderer->drawnMaterial()->decal;
        if (decal.picture.empty()) return false;
        const Texture* t = picture(decal.picture);
        if (!t || (decal.hideWhenCovered && decalCovered(it))) return false;
        const bool aside = decal.besideLabelSize > 0 && labelOnTop(it.model);
        glm::mat4 m = glm::translate(it.model, glm::vec3(0, 0.5f, aside ? decal.besideLabelShift : 0.0f));
        m = glm::rotate(m, glm::half_pi<float>(), glm::vec3(1, 0, 0));
        m = glm::scale(m, glm::vec3(aside ? decal.besideLabelSize : decal.size));
        tex = t->id;
        out = meshInstance(m, glm::vec4(1), glm::vec3(0), 2.0f, false);
        return true;
    }

    void collect(World& world) {
        items.clear();
        labels.clear();
        bursts.clear();
        uint32_t index = 0;
        world.forEachRoot([&](const Object& root) {
            root.visit(false, [&](const Object& o) {
                for (auto& c : o.components()) {
                    if (c->destroyed()) continue;
                    if (auto* r = dynamic_cast<Renderer*>(c.get())) {
                        if (!r->shouldDraw()) continue;
                        glm::mat4 m = o.transform().localToWorld();
                        // Scaled to nothing: no normals to light, nothing to see.
                        if (std::abs(glm::determinant(glm::mat3(m))) < 1e-12f) continue;
                        DrawItem d;
                        d.renderer = r;
                        d.model = m;
                        d.depth = (viewProj * m[3]).w;
                        d.order = r->sortingOrder;
                        d.index = index++;
                        d.kind = r->mesh;
                        const Material* mat = r->drawnMaterial();
                        d.hasMaterial = mat != nullptr;
                        d.color = mat ? mat->color : glm::vec4(1);
                        d.seeThrough = mat && mat->color.a < 0.999f;
                        d.emission = glm::vec3(0);
                        d.fill = 2.0f;  // above 1: no cut
                        if (mat && !mat->colors.empty()) {
                            auto e = mat->colors.find("_EmissionColor");
                            if (e != mat->colors.end()) d.emission = glm::vec3(e->second);
                        }
                        if (mat && !mat->floats.empty()) {
                            auto f = mat->floats.find("_FillAmount");
                            if (f != mat->floats.end()) d.fill = std::clamp(f->second, 0.0f, 1.0f);
                        }
                        items.push_back(d);
                    } else if (auto* t = dynamic_cast<WorldText*>(c.get())) {
                        if (t->isActiveAndEnabled() && !t->text.empty()) labels.push_back(t);
                    } else if (auto* b = dynamic_cast<ParticleBurst*>(c.get())) {
                        if (b->isActiveAndEnabled() && b->isPlaying()) bursts.push_back(b);
                    }
                }
                return true;
            });
        });
    }

    void buildWorldBatches(const RenderSettings& s) {
        findColumns(s);
        // Sorting order first (overlays last); solid before see-through; solid ones grouped by mesh
        // (columns first) and front to back (hidden fragments are rejected before shading);
        // see-through back to front.
        std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
            if (a.order != b.order) return a.order < b.order;
            if (a.seeThrough != b.seeThrough) return !a.seeThrough;
            if (!a.seeThrough) {
                if (a.kind != b.kind) return a.kind < b.kind;
                bool ca = a.fill < 1, cb = b.fill < 1;
                if (ca != cb) return !ca;
                bool pa = a.column >= 0, pb = b.column >= 0;
                if (pa != pb) return pa;
                if (a.depth != b.depth) return a.depth < b.depth;
            } else if (a.depth != b.depth) {
                return a.depth > b.depth;
            }
            return a.index < b.index;
        });
        labelSpots.clear();
        for (WorldText* l : labels) labelSpots.push_back(l->transform().position());
        size_t i = 0;
        while (i < items.size()) {
            const int order = items[i].order;
            if (i > 0) batches.push_back({MeshKind::None, Pass::Solid, false, false, true, 0, 0, 0});
            decals.clear();
            size_t solidEnd = i;
            while (solidEnd < items.size() && items[solidEnd].order == order && !items[solidEnd].seeThrough)
                ++solidEnd;
            gatherLids(i, solidEnd);
            for (; i < solidEnd; ++i) {
                const DrawItem& it = items[i];
                if (it.fill <= 0) continue;
                if (it.column < 0) {
                    push(it.kind, Pass::Solid, it.fill < 1, true, 0,
                         meshInstance(it.model, it.color, it.emission, it.fill, true));
                } else if (Column& c = columns[size_t(it.column)]; !c.pushed) {
                    c.pushed = true;
                    push(it.kind, Pass::Solid, false, true, 0, c.instance, true);
                }
                ++stats.meshes;
                Decal d;
                if (decalFor(it, s, d.tex, d.instance)) {
                    d.seq = uint32_t(decals.size());
                    decals.push_back(d);
                }
            }
            // Decals of solid meshes after all of them, one draw per picture.
            pushDecals(Pass::Decal);
            for (; i < items.size() && items[i].order == order; ++i) {
                const DrawItem& it = items[i];
                if (it.fill <= 0) continue;
                push(it.kind, Pass::SeeThrough, true, true, 0,
                     meshInstance(it.model, it.color, it.emission, it.fill, true));
                ++stats.meshes;
                Decal d;
                if (decalFor(it, s, d.tex, d.instance))
                    push(MeshKind::Quad, Pass::Decal, true, false, d.tex, d.instance);
            }
        }
        buildBursts();
        buildLabels();
    }

    void pushDecals(Pass pass) {
        std::sort(decals.begin(), decals.end(), [](const Decal& a, const Decal& b) {
            return a.tex != b.tex ? a.tex < b.tex : a.seq < b.seq;
        });
        for (const Decal& d : decals) push(MeshKind::Quad, pass, true, false, d.tex, d.instance);
        decals.clear();
    }

    void buildBursts() {
        for (ParticleBurst* b : bursts) {
            double age = b->age();
            float life = std::max(b->duration, 0.01f);
            if (age < 0 || (!b->loop && age > life)) continue;
            float t = float(b->loop ? std::fmod(age, double(life)) : age);
            float k = t / life;
            glm::vec3 origin = b->transform().position();
            uint64_t seed = uint64_t(b->playCount()) * 7919u + uint64_t(reinterpret_cast<uintptr_t>(b) >> 4);
            glm::vec4 col = b->color;
            col.a *= 1.0f - k;
            for (int i = 0; i < b->count; ++i) {
                glm::vec3 d = particleDirection(i, seed);
                glm::vec3 p = origin + d * b->speed * t + glm::vec3(0, -2.0f * t * t, 0);
                glm::mat4 m =
                    glm::scale(glm::translate(glm::mat4(1), p), glm::vec3(b->size * (1.0f - 0.5f * k)));
                push(MeshKind::Sphere, Pass::Particle, true, false, 0,
                     meshInstance(m, col, glm::vec3(0), 2.0f, false));
            }
        }
    }

    void buildLabels() {
        constexpr int kRasterPx = 64;
        decals.clear();
        for (WorldText* l : labels) {
            // Dark-rimmed: the label sits on surfaces of any colour, decals included.
            const Texture* tex = textTexture(l->text, kRasterPx, l->bold, 0, 5);
            if (!tex) continue;
            float h = l->fontSize / 100.0f * float(tex->height) / float(kRasterPx);
            float w = h * float(tex->width) / float(tex->height);
            int a = int(l->alignment);
            float cx = a % 3 == 0 ? w / 2 : a % 3 == 2 ? -w / 2 : 0;
            float cy = a / 3 == 0 ? -h / 2 : a / 3 == 2 ? h / 2 : 0;
            glm::mat4 m = glm::translate(l->transform().localToWorld(), glm::vec3(cx, cy, 0));
            m = glm::scale(m, glm::vec3(w, h, 1));
            decals.push_back(
                {tex->id, uint32_t(decals.size()), meshInstance(m, l->color, glm::vec3(0), 2.0f, false)});
        }
        pushDecals(Pass::Label);
    }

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

    void setPass(Pass p) {
        glDepthMask(p == Pass::Solid ? GL_TRUE : GL_FALSE);
        // Solid meshes cover what is behind them whole: blending would read the frame for nothing.
        if (p == Pass::Solid)
            glDisable(GL_BLEND);
        else
            glEnable(GL_BLEND);
        if (p == Pass::Decal || p == Pass::Label) {
            glEnable(GL_POLYGON_OFFSET_FILL);
            if (p == Pass::Decal)
                glPolygonOffset(-1, -4);
            else
                glPolygonOffset(-2, -8);
        } else {
            glDisable(GL_POLYGON_OFFSET_FILL);
        }
    }

    const MeshProgram* currentMeshProgram = nullptr;

    void drawPart(int kind, GLsizei first, GLsizei count, const Batch& b, const RenderSettings& s,
                  const glm::vec3& light) {
        MeshProgram* prog = meshProgram(kind);
        if (!prog) return;
        if (currentMeshProgram != prog) {
            glUseProgram(prog->id);
            currentMeshProgram = prog;
            if (prog->frame != frame) {
                prog->frame = frame;
                glUniformMatrix4fv(prog->viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
                glUniform3fv(prog->lightDir, 1, glm::value_ptr(light));
                glUniform1f(prog->ambient, s.ambient);
                glUniform3fv(prog->eye, 1, glm::value_ptr(eye));
                glUniform1i(prog->tex, 0);
                glUniform1i(prog->bands, 1);
            }
        }
        glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_SHORT,
                                reinterpret_cast<const void*>(size_t(first) * sizeof(uint16_t)),
                                GLsizei(b.count));
        ++stats.drawCalls;
    }

    void drawBatches(const RenderSettings& s) {
        if (batches.empty()) return;
        uploadInstances(meshInstanceVbo, meshInstanceCapacity, instances);
        uploadBands();
        glm::vec3 light = glm::normalize(s.lightDirection);
        glActiveTexture(GL_TEXTURE0);
        currentMeshProgram = nullptr;
        Pass pass = Pass::Solid;
        setPass(pass);
        for (const Batch& b : batches) {
            if (b.clearDepth) {
                glDepthMask(GL_TRUE);
                glClear(GL_DEPTH_BUFFER_BIT);  // overlays show above the board
                setPass(pass);
            }
            if (!b.count) continue;
            const int kind = (b.cut ? kMeshCut : 0) | (b.lit ? kMeshLit : 0) | (b.tex ? kMeshTextured : 0) |
                             (b.banded ? kMeshBanded : 0);
            const GpuMesh& m = b.pass == Pass::Particle ? particleMesh : meshes[size_t(b.kind)];
            if (b.pass != pass) setPass(pass = b.pass);
            if (b.tex) glBindTexture(GL_TEXTURE_2D, b.tex);
            glBindVertexArray(m.vao);
            glBindBuffer(GL_ARRAY_BUFFER, meshInstanceVbo);
            pointMeshInstances(size_t(b.first) * sizeof(MeshInstance));
            // Lit meshes draw their flat triangles with the program made for them, the curved
            // ones with the full one.
            const GLsizei flat = b.lit ? m.flatCount : 0;
            if (flat > 0) drawPart(kind | kMeshFlat, 0, flat, b, s, light);
            if (m.count > flat) drawPart(kind, flat, m.count - flat, b, s, light);
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glEnable(GL_BLEND);
        glBindVertexArray(0);
    }

    void drawWorld(World& world, const RenderSettings& s) {
        auto started = std::chrono::steady_clock::now();
        instances.clear();
        batches.clear();
        collect(world);
        buildWorldBatches(s);
        stats.buildMs += msSince(started);
        drawBatches(s);
    }

    // --- canvas ---

    struct Quad {
        glm::vec2 origin, axisU, axisV;
    };

    void uiDraw(const Quad& q, glm::vec4 color, const Texture* tex, int fillMode = 0, float fill = 1,
                int fillOrigin = 0, bool cw = true, float radius = 0, float gloss = 0) {
        GLuint id = tex ? tex->id : 0;
        UiInstance in{glm::vec4(q.origin, q.axisU), glm::vec4(q.axisV, radius, gloss), color,
                      glm::vec4(float(fillMode), fill, float(fillOrigin), cw ? 1.0f : 0.0f)};
        ++stats.widgets;
        int kind = id ? kUiTextured : 0;
        if (radius > 0) kind |= kUiRounded | (gloss > 0 ? kUiGloss : 0);
        if (fillMode == 1 || fillMode == 2) kind |= kUiLinearFill;
        if (fillMode == 3) kind |= kUiRadialFill;
        if ((kind & ~kUiGloss) == kUiRounded && splitRounded(q, radius, in, kind & kUiGloss)) return;
        uiPush(in, id, kind);
    }

    void uiPush(const UiInstance& in, GLuint tex, int kind) {
        auto n = uint32_t(uiInstances.size());
        uiInstances.push_back(in);
        if (!uiBatches.empty() && uiBatches.back().tex == tex && uiBatches.back().kind == kind) {
            ++uiBatches.back().count;
            return;
        }
        uiBatches.push_back({tex, uint8_t(kind), n, 1});
    }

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

    bool splitRounded(const Quad& q, float radius, const UiInstance& whole, int gloss) {
        if (!roundedInPieces) return false;
        if (q.axisU.y != 0 || q.axisV.x != 0) return false;
        const float corner = std::max(radius, 2.0f);
        // Units in from each side: by the edge strip's 2 pixels (e*) and by the corner (c*).
        float eu0, eu1, ev0, ev1, cu0, cu1, cv0, cv1;
        if (!insetUnits(q.origin.x, q.axisU.x, 2, eu0, eu1) ||
            !insetUnits(q.origin.y, q.axisV.y, 2, ev0, ev1) ||
            !insetUnits(q.origin.x, q.axisU.x, corner, cu0, cu1) ||
            !insetUnits(q.origin.y, q.axisV.y, corner, cv0, cv1))
            return false;
        // Not worth the extra pieces for a small one.
        if (std::abs((eu1 - eu0) * q.axisU.x * (cv1 - cv0) * q.axisV.y) < 64 * 64) return false;
        const glm::vec4 rounded[] = {
            {0, 0, cu0, cv0},   {cu0, 0, cu1, ev0}, {cu1, 0, 1, cv0},  // top corners, strip between
            {0, cv1, cu0, 1},   {cu0, ev1, cu1, 1}, {cu1, cv1, 1, 1},  // bottom
            {0, cv0, eu0, cv1}, {eu1, cv0, 1, cv1},                    // the sides
        };
        for (const glm::vec4& part : rounded) {
            UiInstance piece = whole;
            piece.part = part;
            uiPush(piece, 0, kUiRounded | gloss);
        }
        const glm::vec4 plain[] = {{eu0, cv0, eu1, cv1}, {cu0, ev0, cu1, cv0}, {cu0, cv1, cu1, ev1}};
        for (const glm::vec4& part : plain) {
            UiInstance piece = whole;
            piece.part = part;
            uiPush(piece, 0, gloss);
        }
        return true;
    }

    // A part of the rectangle given in its own 0..1 units.
    static Quad sub(const Quad& q, glm::vec2 min, glm::vec2 size) {
        return {q.origin + q.axisU * min.x + q.axisV * min.y, q.axisU * size.x, q.axisV * size.y};
    }

    static double msSince(std::chrono::steady_clock::time_point t) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
    }

    void drawCanvas(World& world) {
        auto started = std::chrono::steady_clock::now();
        auto* ui = &world.service<UiSystem>();
        const std::vector<Graphic*>& list = ui->drawList();
        if (list.empty()) return;
        uiInstances.clear();
        uiBatches.clear();
        Button* pressed = ui->pressedButton();
        for (Graphic* g : list) {
            if (dynamic_cast<WorldText*>(g)) continue;
            RectTransform* rt = g->rectTransform();
            if (!rt) continue;
            glm::vec4 color = g->color;
            if (color.a <= 0.001f) continue;
            auto c = rt->screenCorners();
            Quad q{c[0], c[1] - c[0], c[3] - c[0]};
            // Looks of the button this graphic belongs to.
            if (Button* b = g->gameObject().getComponentInParent<Button>()) {
                if (b == pressed && b->canClick()) {
                    auto bc = b->rectTransform() ? b->rectTransform()->screenCorners() : c;
                    glm::vec2 centre = (bc[0] + bc[2]) * 0.5f;
                    const float k = 0.94f;
                    q = {centre + (q.origin - centre) * k, q.axisU * k, q.axisV * k};
                    color = glm::vec4(glm::vec3(color) * 0.82f, color.a);
                } else if (&b->gameObject() == &g->gameObject() && !b->interactable) {
                    float grey = glm::dot(glm::vec3(color), glm::vec3(0.3f, 0.59f, 0.11f));
                    color = glm::vec4(glm::mix(glm::vec3(color), glm::vec3(grey), 0.7f) * 0.8f, color.a);
                }
            }
            if (auto* text = dynamic_cast<Text*>(g)) {
                drawText(*text, *rt, q, color);
            } else if (auto* img = dynamic_cast<pf::Image*>(g)) {
                drawImage(*img, q, color);
            } else {
                uiDraw(q, color, nullptr);
            }
        }
        stats.buildMs += msSince(started);
        if (uiBatches.empty()) return;
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glActiveTexture(GL_TEXTURE0);
        uploadInstances(uiInstanceVbo, uiInstanceCapacity, uiInstances);
        glBindVertexArray(uiQuad.vao);
        const UiProgram* current = nullptr;
        for (const UiBatch& b : uiBatches) {
            UiProgram* prog = uiProgram(b.kind);
            if (!prog) continue;
            if (prog != current) {
                glUseProgram(prog->id);
                current = prog;
                if (prog->frame != frame) {
                    prog->frame = frame;
                    glUniform2f(prog->viewport, float(viewport.x), float(viewport.y));
                    glUniform1i(prog->tex, 0);
                }
            }
            if (b.tex) glBindTexture(GL_TEXTURE_2D, b.tex);
            pointUiInstances(size_t(b.first) * sizeof(UiInstance));
            glDrawArraysInstanced(GL_TRIANGLES, 0, uiQuad.count, GLsizei(b.count));
            ++stats.drawCalls;
        }
        glBindVertexArray(0);
    }

    void drawImage(pf::Image& img, Quad q, glm::vec4 color) {
        int mode = 0;
        float fill = 1;
        if (img.type == pf::Image::Type::Filled) {
            mode = 1 + int(img.fillMethod);
            fill = img.fillAmount();
        }
        // A material fill on an interface picture is a radial reveal (timers, cooldowns),
        // unless the picture is itself a filled one: then it keeps its own method (a jar's fill
        // rises, it does not sweep).
        if (const Material* m = img.drawnMaterial(); m && m->hasFloat("_FillAmount")) {
            if (mode == 0) mode = 3;
            fill = std::min(fill, std::clamp(m->getFloat("_FillAmount"), 0.0f, 1.0f));
        }
        if (mode != 0 && fill <= 0) return;
        if (mode != 0 && fill >= 1) mode = 0;
        glm::vec2 size(glm::length(q.axisU), glm::length(q.axisV));
        const std::string& s = img.sprite;
        // Shapes that must stay crisp at any size are drawn as distances, not pictures.
        if (s.empty()) return uiDraw(q, color, nullptr, mode, fill, img.fillOrigin, img.fillClockwise);
        if (s == "panel" || s == "rounded")
            return uiDraw(q, color, nullptr, mode, fill, img.fillOrigin, img.fillClockwise,
                          std::min(size.x, size.y) * 0.12f);
        if (s == "pill")
            return uiDraw(q, color, nullptr, mode, fill, img.fillOrigin, img.fillClockwise,
                          std::min(size.x, size.y) * 0.5f);
        if (s == "button_shape")
            return uiDraw(q, color, nullptr, mode, fill, img.fillOrigin, img.fillClockwise,
                          std::min(size.x, size.y) * 0.3f, 1.0f);
        const Texture* tex = picture(s);
        if (!tex) return uiDraw(q, color, nullptr, mode, fill, img.fillOrigin, img.fillClockwise);
        if (img.preserveAspect && size.x > 0 && size.y > 0) {
            float pa = float(tex->width) / float(tex->height), ra = size.x / size.y;
            glm::vec2 part = pa > ra ? glm::vec2(1, ra / pa) : glm::vec2(pa / ra, 1);
            q = sub(q, (glm::vec2(1) - part) * 0.5f, part);
        }
        uiDraw(q, color, tex, mode, fill, img.fillOrigin, img.fillClockwise);
    }

    void drawText(Text& t, RectTransform& rt, const Quad& q, glm::vec4 color) {
        if (t.text.empty()) return;
        Canvas* canvas = rt.canvas();
        float scale = canvas ? canvas->scaleFactor() : 1.0f;
        glm::vec2 units = rt.size();
        if (units.x <= 0 || units.y <= 0) return;
        int px = std::max(1, int(std::lround(t.fontSize * scale)));
        int wrap = std::max(1, int(std::lround(units.x * scale)));
        const Texture* tex = textTexture(t.text, px, t.bold, wrap);
        if (!tex) return;
        // The picture's size in the rectangle's own 0..1 units.
        glm::vec2 part(float(tex->width) / (units.x * scale), float(tex->height) / (units.y * scale));
        int a = int(t.alignment);
        glm::vec2 at((a % 3) * 0.5f * (1 - part.x), (a / 3) * 0.5f * (1 - part.y));
        uiDraw(sub(q, at, part), color, tex);
    }
};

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
    ++d.frame;
    glViewport(0, 0, d.viewport.x, d.viewport.y);
    glm::vec4 clear;
    bool mirrored = false;
    d.setupView(world, settings, clear, mirrored);
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClearDepthf(1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(mirrored ? GL_CW : GL_CCW);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    d.roundedInPieces = settings.roundedInPieces;
    d.drawWorld(world, settings);
    d.drawCanvas(world);
    glBindVertexArray(0);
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
    img.flipVertically();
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
