#include "platform/render/GlesRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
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
#include "platform/render/MeshBuilder.h"
#include "platform/render/Palette.h"
#include "platform/render/PictureLibrary.h"
#include "platform/render/TextRasterizer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace pf {
namespace {

const char* kMeshVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
out vec3 vNormal;
out vec3 vLocal;
out vec3 vWorld;
out vec2 vUv;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vLocal = aPos;
    vNormal = uNormalMat * aNormal;
    vUv = aUv;
    gl_Position = uViewProj * w;
}
)";

const char* kMeshFs = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in vec3 vLocal;
in vec3 vWorld;
in vec2 vUv;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uFill;
uniform vec3 uLightDir;
uniform float uAmbient;
uniform vec3 uEye;
uniform int uLit;
uniform int uTextured;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    // Partial fill: the mesh shows up to this fraction of its height.
    if (vLocal.y + 0.5 > uFill) discard;
    vec4 base = vec4(uColor.rgb * uColor.a, uColor.a);
    if (uTextured == 1) base *= texture(uTex, vUv);
    if (base.a < 0.004) discard;
    vec3 rgb = base.rgb;
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 v = normalize(uEye - vWorld);
        float diffuse = max(dot(n, uLightDir), 0.0);
        vec3 h = normalize(uLightDir + v);
        float spec = pow(max(dot(n, h), 0.0), 40.0) * 0.22;
        float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.10;
        rgb = rgb * (uAmbient + (1.0 - uAmbient) * diffuse) + (spec + rim) * base.a;
    }
    fragColor = vec4(rgb + uEmission * base.a, base.a);
}
)";

const char* kUiVs = R"(#version 300 es
layout(location = 0) in vec2 aUnit;
uniform vec2 uOrigin;
uniform vec2 uAxisU;
uniform vec2 uAxisV;
uniform vec2 uViewport;
out vec2 vUnit;
void main() {
    vec2 px = uOrigin + uAxisU * aUnit.x + uAxisV * aUnit.y;
    vUnit = aUnit;
    gl_Position = vec4(px.x / uViewport.x * 2.0 - 1.0, 1.0 - px.y / uViewport.y * 2.0, 0.0, 1.0);
}
)";

const char* kUiFs = R"(#version 300 es
precision mediump float;
in vec2 vUnit;
uniform vec4 uColor;
uniform int uTextured;
uniform sampler2D uTex;
uniform int uFillMode;
uniform float uFill;
uniform int uFillOrigin;
uniform int uFillCw;
uniform float uRadius;
uniform vec2 uSize;
uniform float uGloss;
out vec4 fragColor;
void main() {
    vec2 p = vUnit;
    if (uFillMode == 1) {
        float x = uFillOrigin == 0 ? p.x : 1.0 - p.x;
        if (x > uFill) discard;
    } else if (uFillMode == 2) {
        float y = uFillOrigin == 0 ? 1.0 - p.y : p.y;
        if (y > uFill) discard;
    } else if (uFillMode == 3) {
        vec2 d = vec2(p.x - 0.5, 0.5 - p.y);
        float a = atan(d.y, d.x);
        float start = radians(-90.0 + 90.0 * float(uFillOrigin));
        float rel = mod(uFillCw == 1 ? start - a : a - start, 6.2831853);
        if (rel > uFill * 6.2831853) discard;
    }
    vec4 c = vec4(uColor.rgb * uColor.a, uColor.a);
    if (uTextured == 1) c *= texture(uTex, p);
    if (uRadius > 0.0) {
        vec2 q = abs((p - 0.5) * uSize) - (uSize * 0.5 - vec2(uRadius));
        float sd = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - uRadius;
        c *= clamp(0.5 - sd, 0.0, 1.0);
        // A soft light band on the upper part and a darker lip at the bottom: a raised button.
        if (uGloss > 0.0) {
            float lip = smoothstep(uSize.y - uRadius * 0.5, uSize.y, p.y * uSize.y + uRadius * 0.35);
            c.rgb *= mix(1.0 + 0.12 * uGloss * (1.0 - p.y), 0.72, lip * uGloss);
        }
    }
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

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
};

struct Texture {
    GLuint id = 0;
    int width = 0, height = 0;
    uint64_t lastUsed = 0;
};

GLuint upload(const Bitmap& img) {
    // Premultiplied, so filtered edges do not darken.
    std::vector<uint8_t> pm(img.rgba.size());
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        unsigned a = img.rgba[i + 3];
        pm[i + 0] = uint8_t(img.rgba[i + 0] * a / 255);
        pm[i + 1] = uint8_t(img.rgba[i + 1] * a / 255);
        pm[i + 2] = uint8_t(img.rgba[i + 2] * a / 255);
        pm[i + 3] = uint8_t(a);
    }
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pm.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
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

struct DrawItem {
    const Renderer* renderer;
    glm::mat4 model;
    float depth;  // distance along the view, for sorting see-through items
};

}  // namespace

struct GlesRenderer::Impl {
    Log* log = nullptr;
    std::string error;
    bool ready = false;
    glm::ivec2 viewport{540, 960};
    FrameStats stats;
    uint64_t frame = 0;

    GLuint meshProg = 0, uiProg = 0;
    struct {
        GLint model, viewProj, normalMat, color, emission, fill, lightDir, ambient, eye, lit, textured, tex;
    } mu{};
    struct {
        GLint origin, axisU, axisV, viewport, color, textured, tex, fillMode, fill, fillOrigin, fillCw,
            radius, size, gloss;
    } uu{};
    std::array<GpuMesh, 6> meshes{};
    GpuMesh uiQuad;

    PictureLibrary pictures;
    std::unordered_map<std::string, Texture> pictureTextures;
    std::unordered_set<std::string> warnedPictures;
    std::unique_ptr<TextRasterizer> text;
    std::unordered_map<std::string, Texture> textTextures;

    // View of the frame being drawn
    glm::mat4 viewProj{1};
    glm::vec3 eye{0};

    ~Impl() { release(); }

    void release() {
        if (!ready) return;
        for (auto& m : meshes) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ibo);
        }
        glDeleteVertexArrays(1, &uiQuad.vao);
        glDeleteBuffers(1, &uiQuad.vbo);
        for (auto& [k, t] : pictureTextures) glDeleteTextures(1, &t.id);
        for (auto& [k, t] : textTextures) glDeleteTextures(1, &t.id);
        glDeleteProgram(meshProg);
        glDeleteProgram(uiProg);
        ready = false;
    }

    GpuMesh uploadMesh(const MeshData& d) {
        GpuMesh m;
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
        glBindVertexArray(0);
        m.count = GLsizei(d.indices.size());
        return m;
    }

    bool init(Log* l) {
        log = l;
        meshProg = link(kMeshVs, kMeshFs, error);
        if (!meshProg) return false;
        uiProg = link(kUiVs, kUiFs, error);
        if (!uiProg) return false;
        auto mloc = [&](const char* n) { return glGetUniformLocation(meshProg, n); };
        mu = {mloc("uModel"),    mloc("uViewProj"), mloc("uNormalMat"), mloc("uColor"),
              mloc("uEmission"), mloc("uFill"),     mloc("uLightDir"),  mloc("uAmbient"),
              mloc("uEye"),      mloc("uLit"),      mloc("uTextured"),  mloc("uTex")};
        auto uloc = [&](const char* n) { return glGetUniformLocation(uiProg, n); };
        uu = {uloc("uOrigin"),   uloc("uAxisU"),  uloc("uAxisV"),    uloc("uViewport"), uloc("uColor"),
              uloc("uTextured"), uloc("uTex"),    uloc("uFillMode"), uloc("uFill"),     uloc("uFillOrigin"),
              uloc("uFillCw"),   uloc("uRadius"), uloc("uSize"),     uloc("uGloss")};
        for (MeshKind k :
             {MeshKind::HexPrism, MeshKind::Box, MeshKind::Sphere, MeshKind::Cylinder, MeshKind::Quad})
            meshes[size_t(k)] = uploadMesh(buildMesh(k));
        const float unit[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
        glGenVertexArrays(1, &uiQuad.vao);
        glBindVertexArray(uiQuad.vao);
        glGenBuffers(1, &uiQuad.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, uiQuad.vbo);
        glBufferData(GL_ARRAY_BUFFER, sizeof unit, unit, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glBindVertexArray(0);
        uiQuad.count = 6;
        ready = true;
        try {
            text = std::make_unique<TextRasterizer>();
        } catch (const std::exception& e) {
            // Still draws the world and pictures; labels stay blank.
            if (log) log->error(e.what());
        }
        return true;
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
        if (!text || s.empty()) return nullptr;
        std::string key = std::to_string(px) + (bold ? "b" : "r") + std::to_string(wrap) + "o" +
                          std::to_string(outline) + "|" + s;
        auto it = textTextures.find(key);
        if (it != textTextures.end()) {
            it->second.lastUsed = frame;
            return it->second.id ? &it->second : nullptr;
        }
        Bitmap img = text->render(s, px, bold, wrap, outline);
        Texture t;
        if (!img.empty()) t = Texture{upload(img), img.width, img.height, frame};
        t.lastUsed = frame;
        auto& slot = textTextures.emplace(key, t).first->second;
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

    void useMeshProgram(const RenderSettings& s) {
        glUseProgram(meshProg);
        glUniformMatrix4fv(mu.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        glm::vec3 l = glm::normalize(s.lightDirection);
        glUniform3fv(mu.lightDir, 1, glm::value_ptr(l));
        glUniform1f(mu.ambient, s.ambient);
        glUniform3fv(mu.eye, 1, glm::value_ptr(eye));
        glUniform1i(mu.tex, 0);
    }

    void drawMesh(MeshKind kind, const glm::mat4& model, glm::vec4 color, glm::vec3 emission, float fill,
                  bool lit, const Texture* tex) {
        const GpuMesh& m = meshes[size_t(kind)];
        if (!m.count) return;
        glUniformMatrix4fv(mu.model, 1, GL_FALSE, glm::value_ptr(model));
        glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(model)));
        glUniformMatrix3fv(mu.normalMat, 1, GL_FALSE, glm::value_ptr(nm));
        glUniform4fv(mu.color, 1, glm::value_ptr(color));
        glUniform3fv(mu.emission, 1, glm::value_ptr(emission));
        glUniform1f(mu.fill, fill);
        glUniform1i(mu.lit, lit ? 1 : 0);
        glUniform1i(mu.textured, tex ? 1 : 0);
        if (tex) glBindTexture(GL_TEXTURE_2D, tex->id);
        glBindVertexArray(m.vao);
        glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_SHORT, nullptr);
        ++stats.drawCalls;
    }

    // World positions of this frame's labels, so that a chip symbol can step aside for a count.
    std::vector<glm::vec3> labelSpots;

    bool labelOnTop(const glm::mat4& model) const {
        glm::vec3 top = glm::vec3(model * glm::vec4(0, 0.5f, 0, 1));
        float radius = 0.5f * glm::length(glm::vec3(model[0]));
        for (const glm::vec3& p : labelSpots) {
            glm::vec3 d = p - top;
            if (d.y > -0.05f && d.y < 0.6f && glm::length(glm::vec2(d.x, d.z)) < radius) return true;
        }
        return false;
    }

    void drawItem(const DrawItem& it, const RenderSettings& s) {
        const Material* mat = it.renderer->drawnMaterial();
        glm::vec4 color = mat ? mat->color : glm::vec4(1);
        glm::vec3 emission = mat && mat->hasColor("_EmissionColor")
                                 ? glm::vec3(mat->getColor("_EmissionColor"))
                                 : glm::vec3(0);
        // Above 1 (no cut) when the material has no fill.
        float fill =
            mat && mat->hasFloat("_FillAmount") ? std::clamp(mat->getFloat("_FillAmount"), 0.0f, 1.0f) : 2.0f;
        if (fill <= 0) return;
        drawMesh(it.renderer->mesh, it.model, color, emission, fill, true, nullptr);
        ++stats.meshes;
        if (!s.chipSymbols || !mat || fill < 1) return;
        int symbol = int(std::lround(mat->getFloat(palette::kSymbolProperty, 0)));
        if (!palette::chip(symbol)) return;
        MeshKind k = it.renderer->mesh;
        if (k != MeshKind::HexPrism && k != MeshKind::Cylinder && k != MeshKind::Box) return;
        if (const Texture* t = picture(palette::symbolPicture(symbol))) {
            // Printed on the top face: the quad turned to face +y, just above it.
            // Centred; small at the far edge when a count label sits on this chip.
            const bool aside = labelOnTop(it.model);
            glm::mat4 m = glm::translate(it.model, glm::vec3(0, 0.5f, aside ? 0.3f : 0.0f));
            m = glm::rotate(m, glm::half_pi<float>(), glm::vec3(1, 0, 0));
            m = glm::scale(m, glm::vec3(aside ? 0.3f : 0.56f));
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1, -4);
            glDepthMask(GL_FALSE);
            drawMesh(MeshKind::Quad, m, glm::vec4(1), glm::vec3(0), 2.0f, false, t);
            glDepthMask(GL_TRUE);
            glDisable(GL_POLYGON_OFFSET_FILL);
        }
    }

    void drawWorld(World& world, const RenderSettings& s) {
        std::vector<DrawItem> items;
        std::vector<WorldText*> labels;
        std::vector<ParticleBurst*> bursts;
        for (Object* root : world.roots()) {
            root->visit(false, [&](const Object& o) {
                for (auto& c : o.components()) {
                    if (c->destroyed()) continue;
                    if (auto* r = dynamic_cast<Renderer*>(c.get())) {
                        if (r->shouldDraw()) {
                            glm::mat4 m = o.transform().localToWorld();
                            // Scaled to nothing (a vanished chip): no normals to light, nothing to see.
                            if (std::abs(glm::determinant(glm::mat3(m))) < 1e-12f) continue;
                            glm::vec4 clip = viewProj * m[3];
                            items.push_back({r, m, clip.w});
                        }
                    } else if (auto* t = dynamic_cast<WorldText*>(c.get())) {
                        if (t->isActiveAndEnabled() && !t->text.empty()) labels.push_back(t);
                    } else if (auto* b = dynamic_cast<ParticleBurst*>(c.get())) {
                        if (b->isActiveAndEnabled() && b->isPlaying()) bursts.push_back(b);
                    }
                }
                return true;
            });
        }
        auto seeThrough = [](const DrawItem& d) {
            const Material* m = d.renderer->drawnMaterial();
            return m && m->color.a < 0.999f;
        };
        // Sorting order first (overlays last); solid before see-through; see-through back to front.
        std::stable_sort(items.begin(), items.end(), [&](const DrawItem& a, const DrawItem& b) {
            if (a.renderer->sortingOrder != b.renderer->sortingOrder)
                return a.renderer->sortingOrder < b.renderer->sortingOrder;
            bool ta = seeThrough(a), tb = seeThrough(b);
            if (ta != tb) return !ta;
            return ta && a.depth > b.depth;
        });
        labelSpots.clear();
        for (WorldText* l : labels) labelSpots.push_back(l->transform().position());
        useMeshProgram(s);
        glActiveTexture(GL_TEXTURE0);
        int order = items.empty() ? 0 : items.front().renderer->sortingOrder;
        for (auto& it : items) {
            if (it.renderer->sortingOrder != order) {
                order = it.renderer->sortingOrder;
                glClear(GL_DEPTH_BUFFER_BIT);  // overlays show above the board
            }
            bool t = seeThrough(it);
            glDepthMask(t ? GL_FALSE : GL_TRUE);
            drawItem(it, s);
        }
        glDepthMask(GL_TRUE);
        drawBursts(world, bursts);
        drawLabels(labels);
    }

    void drawBursts(World& world, const std::vector<ParticleBurst*>& bursts) {
        if (bursts.empty()) return;
        glDepthMask(GL_FALSE);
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
                drawMesh(MeshKind::Sphere, m, col, glm::vec3(0), 2.0f, false, nullptr);
            }
        }
        glDepthMask(GL_TRUE);
        (void)world;
    }

    void drawLabels(const std::vector<WorldText*>& labels) {
        if (labels.empty()) return;
        constexpr int kRasterPx = 64;
        glDepthMask(GL_FALSE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-2, -8);
        for (WorldText* l : labels) {
            // Dark-rimmed: the label sits on chips of any colour, symbols included.
            const Texture* tex = textTexture(l->text, kRasterPx, l->bold, 0, 5);
            if (!tex) continue;
            float h = l->fontSize / 100.0f * float(tex->height) / float(kRasterPx);
            float w = h * float(tex->width) / float(tex->height);
            int a = int(l->alignment);
            float cx = a % 3 == 0 ? w / 2 : a % 3 == 2 ? -w / 2 : 0;
            float cy = a / 3 == 0 ? -h / 2 : a / 3 == 2 ? h / 2 : 0;
            glm::mat4 m = glm::translate(l->transform().localToWorld(), glm::vec3(cx, cy, 0));
            m = glm::scale(m, glm::vec3(w, h, 1));
            drawMesh(MeshKind::Quad, m, l->color, glm::vec3(0), 2.0f, false, tex);
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDepthMask(GL_TRUE);
    }

    // --- canvas ---

    struct Quad {
        glm::vec2 origin, axisU, axisV;
    };

    void uiDraw(const Quad& q, glm::vec4 color, const Texture* tex, int fillMode = 0, float fill = 1,
                int fillOrigin = 0, bool cw = true, float radius = 0, float gloss = 0) {
        glUniform2fv(uu.origin, 1, glm::value_ptr(q.origin));
        glUniform2fv(uu.axisU, 1, glm::value_ptr(q.axisU));
        glUniform2fv(uu.axisV, 1, glm::value_ptr(q.axisV));
        glUniform4fv(uu.color, 1, glm::value_ptr(color));
        glUniform1i(uu.textured, tex ? 1 : 0);
        if (tex) glBindTexture(GL_TEXTURE_2D, tex->id);
        glUniform1i(uu.fillMode, fillMode);
        glUniform1f(uu.fill, fill);
        glUniform1i(uu.fillOrigin, fillOrigin);
        glUniform1i(uu.fillCw, cw ? 1 : 0);
        glUniform1f(uu.radius, radius);
        glm::vec2 size(glm::length(q.axisU), glm::length(q.axisV));
        glUniform2fv(uu.size, 1, glm::value_ptr(size));
        glUniform1f(uu.gloss, gloss);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        ++stats.drawCalls;
        ++stats.widgets;
    }

    // A part of the rectangle given in its own 0..1 units.
    static Quad sub(const Quad& q, glm::vec2 min, glm::vec2 size) {
        return {q.origin + q.axisU * min.x + q.axisV * min.y, q.axisU * size.x, q.axisV * size.y};
    }

    void drawCanvas(World& world) {
        auto* ui = &world.service<UiSystem>();
        std::vector<Graphic*> list = ui->drawList();
        if (list.empty()) return;
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glUseProgram(uiProg);
        glUniform2f(uu.viewport, float(viewport.x), float(viewport.y));
        glUniform1i(uu.tex, 0);
        glBindVertexArray(uiQuad.vao);
        Button* pressed = ui->pressedButton();
        for (Graphic* g : list) {
            if (dynamic_cast<WorldText*>(g)) continue;
            RectTransform* rt = g->rectTransform();
            if (!rt) continue;
            auto c = rt->screenCorners();
            Quad q{c[0], c[1] - c[0], c[3] - c[0]};
            glm::vec4 color = g->color;
            if (color.a <= 0.001f) continue;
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
        glBindVertexArray(0);
    }

    void drawImage(pf::Image& img, Quad q, glm::vec4 color) {
        int mode = 0;
        float fill = 1;
        if (img.type == pf::Image::Type::Filled) {
            mode = 1 + int(img.fillMethod);
            fill = img.fillAmount();
        }
        // A material fill on an interface picture is a radial reveal (timers, cooldowns).
        if (const Material* m = img.drawnMaterial(); m && m->hasFloat("_FillAmount")) {
            mode = 3;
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
    d.drawWorld(world, settings);
    d.drawCanvas(world);
    glBindVertexArray(0);
    d.evictText();
    d.stats.cpuMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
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
