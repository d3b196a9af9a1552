// The renderer's programs: the shader sources (meshes, canvas rectangles), compiled for each
// kind of batch with only the code that kind needs, and built on first use.
#include "platform/render/GlesRenderer_Impl.h"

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

}  // namespace

GlesRenderer::Impl::MeshProgram* GlesRenderer::Impl::meshProgram(int kind) {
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

GlesRenderer::Impl::UiProgram* GlesRenderer::Impl::uiProgram(int kind) {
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

}  // namespace pf
