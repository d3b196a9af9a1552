// The world pass: every active Renderer gathered with its placement (collect), settled piles
// found and made columns, sorted and batched into instanced draws with their decals, particle
// bursts and world labels (buildWorldBatches), then drawn pass by pass (drawBatches). Also the
// mesh uploads and the view of the frame.
#include "platform/render/GlesRenderer_Impl.h"

namespace pf {
namespace {

// A point on a unit sphere from a particle's index, the same every frame.
glm::vec3 particleDirection(int i, uint64_t seed) {
    // The + 1 makes index 0 take part in the mixing too. The shifts and multiplications stir the
    // high bits down into the low 32 read below, and unsigned overflow simply wraps.
    uint64_t h = (uint64_t(i) + 1) * 0x9E3779B97F4A7C15ull ^ seed;
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
    float u = float(h & 0xffff) / 65535.0f, v = float((h >> 16) & 0xffff) / 65535.0f;
    float z = 0.2f + 0.8f * u;  // upper hemisphere mostly: bursts rise
    // This radius puts the point on the unit sphere: u = 0.5 gives z = 0.6 and r = 0.8. The max
    // keeps a rounding error at z near 1 from sending a negative number to sqrt. Here z is the
    // height and goes into y, so a direction rises by at least about 0.2.
    float phi = 6.2831853f * v, r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(phi), z, r * std::sin(phi)};
}

// The inverse transpose keeps normals perpendicular under uneven scale: with a scale of (2, 1, 1),
// the normal (1, 1, 0) becomes (0.5, 1, 0). The matrix must be invertible, which is why collect
// drops meshes scaled to nothing. The result is not unit length; the shaders normalize it.
glm::mat3 normalMatrix(const glm::mat4& m) {
    return glm::transpose(glm::inverse(glm::mat3(m)));
}

MeshInstance meshInstance(const glm::mat4& model, glm::vec4 color, glm::vec3 emission, float fill, bool lit) {
    MeshInstance in;
    in.model = model;
    // Unlit programs never read the normal matrix, so the inverse is saved for them and the
    // identity fills the slots.
    glm::mat3 nm = lit ? normalMatrix(model) : glm::mat3(1);
    in.normal0 = nm[0];
    in.normal1 = nm[1];
    in.normal2 = nm[2];
    in.color = color;
    in.emissionFill = glm::vec4(emission, fill);
    return in;
}

}  // namespace

// Points attributes 3 to 11 at the instance that starts `offset` bytes into the instance buffer.
// The mesh's vertex array and that buffer must both be bound, since the pointers are recorded in
// the one and refer to the other.
void GlesRenderer::Impl::pointMeshInstances(size_t offset) {
    auto at = [&](size_t field) { return reinterpret_cast<const void*>(offset + field); };
    const GLsizei stride = sizeof(MeshInstance);
    // A matrix takes one attribute location for each column: 3 to 6 here, put together again in
    // the vertex shader.
    for (int c = 0; c < 4; ++c)
        glVertexAttribPointer(GLuint(3 + c), 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(MeshInstance, model) + sizeof(glm::vec4) * size_t(c)));
    glVertexAttribPointer(7, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, normal0)));
    glVertexAttribPointer(8, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, normal1)));
    glVertexAttribPointer(9, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, normal2)));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, color)));
    glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(MeshInstance, emissionFill)));
}

GpuMesh GlesRenderer::Impl::uploadMesh(MeshData d) {
    GpuMesh m;
    // Must come before the buffers are filled, because the split belongs to the triangle order
    // uploaded below. The count is in indices: drawBatches draws [0, flatCount) with the flat
    // program and the rest with the full one.
    m.flatCount = GLsizei(flatTrianglesFirst(d));
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(d.vertices.size() * sizeof(MeshVertex)), d.vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &m.ibo);
    // This binding is stored in the vertex array, so it must not be undone while that array is
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(d.indices.size() * sizeof(uint16_t)), d.indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          (void*)offsetof(MeshVertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, normal));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, uv));
    // glVertexAttribPointer takes whichever array buffer is bound at the call, so the shared
    // instance buffer has to replace the mesh's own here. The divisor of 1 below steps these
    // attributes once per instance instead of once per vertex.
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

// Sets viewProj and eye for the frame, from the main camera or from a fixed view. It has to run
// before collect, which sorts by depth under viewProj, and before drawPart hands both to the
// programs. `mirrored` reports a view that flips handedness, so that triangles appear wound the
// other way round.
void GlesRenderer::Impl::setupView(World& world, const RenderSettings& s, glm::vec4& clear, bool& mirrored) {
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
    // The right vector is up x forward, not forward x up, so +x lies to the right while looking
    // along +z. That makes the view's determinant -1, hence the fixed `mirrored = true` below.
    glm::vec3 f = glm::normalize(target - eye), r = glm::normalize(glm::cross(up, f)), u = glm::cross(f, r);
    glm::mat4 view(1);
    for (int i = 0; i < 3; ++i) {
        view[i][0] = r[i];
        view[i][1] = u[i];
        view[i][2] = -f[i];
    }
    // The translation that takes the eye to the origin, expressed along the three view axes.
    view[3] = glm::vec4(-glm::dot(r, eye), -glm::dot(u, eye), glm::dot(f, eye), 1);
    viewProj = glm::perspective(glm::radians(50.0f), aspect, 0.3f, 200.0f) * view;
    clear = s.clearColor;
    mirrored = true;
}

// Tells whether a world label floats over the top face of this mesh: within half its width of the
// centre, and from 0.05 below to 0.6 above. It reads labelSpots, which buildWorldBatches must fill
// first.
bool GlesRenderer::Impl::labelOnTop(const glm::mat4& model) const {
    glm::vec3 top = glm::vec3(model * glm::vec4(0, 0.5f, 0, 1));
    float radius = 0.5f * glm::length(glm::vec3(model[0]));
    for (const glm::vec3& p : labelSpots) {
        glm::vec3 d = p - top;
        if (d.y > -0.05f && d.y < 0.6f && glm::length(glm::vec2(d.x, d.z)) < radius) return true;
    }
    return false;
}

// Appends one instance, and widens the last batch if it has the same state, or else starts a new
// one. Only the last batch is looked at, so drawing order stays the order of the calls, and
// callers get few draws by pushing like things together.
void GlesRenderer::Impl::push(MeshKind kind, Pass pass, bool cut, bool lit, GLuint tex,
                              const MeshInstance& in, bool banded) {
    // A mesh without indices adds neither instance nor batch. Bursts pass Sphere, so that mesh is
    // the one tested for them, although they are drawn with particleMesh.
    if (!meshes[size_t(kind)].count) return;
    auto n = uint32_t(instances.size());
    instances.push_back(in);
    if (!batches.empty()) {
        Batch& b = batches.back();
        // The test of b.count keeps a depth-clearing marker, whose count is 0, from taking in
        // instances.
        if (b.count && b.kind == kind && b.pass == pass && b.cut == cut && b.lit == lit && b.tex == tex &&
            b.banded == banded && b.first + b.count == n) {
            ++b.count;
            return;
        }
    }
    batches.push_back({kind, pass, cut, lit, false, tex, n, 1, banded});
}

// Finds runs of touching pieces and turns each run of two or more into one column instance.
// `stackable` holds positions in `items`, so they are good only until items is sorted; the column
// number written into each item moves with it.
void GlesRenderer::Impl::findColumns(const RenderSettings& s) {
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
        // Whole cells give the sort a consistent order, which comparing with a tolerance would
        // not. A piece 1 wide at x = 2.345 falls in cell 234. floor, unlike a cast, keeps the
        // cells on both sides of zero the same size.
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
    // k runs one past the end to close the last run. With five pieces and a break before the
    // fourth, this makes columns [0, 3) and [3, 5); a run of one keeps column -1 and is drawn as
    // an ordinary mesh.
    for (size_t k = 1; k <= stackable.size(); ++k) {
        if (k < stackable.size() && onTop(stackable[k - 1], stackable[k], cell)) continue;
        if (k - first >= 2) makeColumn(first, k);
        first = k;
    }
}

// Stretches one mesh from the underside of the lowest piece to the top of the highest. Three
// pieces 0.2 high centred at 0.1, 0.3 and 0.5 give a bottom of 0, a top of 0.6 and a centre of
// 0.3. Footprint and emission are taken from the lowest piece.
void GlesRenderer::Impl::makeColumn(size_t from, size_t to) {
    const DrawItem& low = items[stackable[from]];
    const DrawItem& high = items[stackable[to - 1]];
    glm::vec3 across, deep;
    columnPiece(low, across, deep);
    const float bottom = low.model[3].y - 0.5f * std::abs(low.model[1].y);
    const float top = high.model[3].y + 0.5f * std::abs(high.model[1].y);
    glm::mat4 m(glm::vec4(across, 0), glm::vec4(0, top - bottom, 0, 0), glm::vec4(deep, 0),
                glm::vec4(low.model[3].x, 0.5f * (bottom + top), low.model[3].z, 1));
    const auto id = int32_t(columns.size());
    // The colour slot carries the first texel and the number of bands instead of a colour. It must
    // be read before the loop adds this column's colours: after a first column of three pieces, a
    // second of two gets (3, 2). The sort by height puts the colours bottom first, as the shader
    // expects.
    const glm::vec4 bands(float(bandColours.size()), float(to - from), 0, 1);
    for (size_t k = from; k < to; ++k) {
        items[stackable[k]].column = id;
        bandColours.push_back(items[stackable[k]].color);
    }
    columns.push_back({meshInstance(m, bands, low.emission, 2.0f, true), false});
    ++stats.columns;
}

void GlesRenderer::Impl::uploadBands() {
    if (bandColours.empty()) return;
    // Rounded up to whole rows, and the list padded to match, because the upload below reads full
    // rows from it.
    const int rows = int((bandColours.size() + kBandsWide - 1) / kBandsWide);
    bandColours.resize(size_t(rows) * kBandsWide, glm::vec4(0));
    // Unit 1 is where drawPart points uBands. Unit 0 is made active again at the end, since
    // pictures are bound there.
    glActiveTexture(GL_TEXTURE1);
    if (!bandTexture) {
        glGenTextures(1, &bandTexture);
        glBindTexture(GL_TEXTURE_2D, bandTexture);
        // Nearest filtering is required: 32-bit float textures cannot be filtered in plain OpenGL
        // ES 3.0, and there are no smaller levels.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        glBindTexture(GL_TEXTURE_2D, bandTexture);
    }
    if (rows > bandRows) {
        // At least doubling makes reallocation rare: needing 5 rows with 4 in hand allocates 8.
        // The old contents are lost, which does no harm as the rows in use are uploaded afresh.
        bandRows = std::max(rows, bandRows * 2);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kBandsWide, bandRows, 0, GL_RGBA, GL_FLOAT, nullptr);
    }
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kBandsWide, rows, GL_RGBA, GL_FLOAT, bandColours.data());
    glActiveTexture(GL_TEXTURE0);
}

// Lists the undersides of the upright, whole prisms in [from, to), sorted by ground cell so that
// decalCovered can find those near a piece by binary search. A partly filled mesh does not count
// as a cover.
void GlesRenderer::Impl::gatherLids(size_t from, size_t to) {
    lids.clear();
    for (size_t i = from; i < to; ++i) {
        const DrawItem& it = items[i];
        if (!prism(it.kind) || it.fill < 1 || !upright(it.model)) continue;
        glm::vec3 c(it.model[3]);
        // The hexagon's inner radius, which the cylinder and box also reach.
        float r = 0.433f * std::min(glm::length(glm::vec3(it.model[0])), glm::length(glm::vec3(it.model[2])));
        lids.push_back({int(std::floor(c.x / kLidCell)), int(std::floor(c.z / kLidCell)),
                        c.y - 0.5f * it.model[1].y, r, glm::vec2(c.x, c.z)});
    }
    std::sort(lids.begin(), lids.end(),
              [](const Lid& a, const Lid& b) { return a.cx != b.cx ? a.cx < b.cx : a.cz < b.cz; });
}

bool GlesRenderer::Impl::decalCovered(const DrawItem& it) const {
    if (lids.empty() || !upright(it.model)) return false;
    glm::vec3 c(it.model[3]);
    float height = it.model[1].y, top = c.y + 0.5f * height;
    // The decal's reach from the centre, its corners included.
    float reach = 0.4f * std::max(glm::length(glm::vec3(it.model[0])), glm::length(glm::vec3(it.model[2])));
    // The neighbouring cells are enough as long as no lid's radius exceeds kLidCell, because a
    // covering lid's centre is less than its radius away.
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
                // The lid must overhang the decal by twice the gap. For pieces 1 wide the reach is
                // 0.4 and the radius 0.433: one resting exactly on top covers the decal, but a gap
                // of 0.02 needs 0.44 and leaves it showing.
                if (glm::length(l->centre - glm::vec2(c.x, c.z)) + reach + 2 * std::max(gap, 0.0f) <=
                    l->radius)
                    return true;
            }
        }
    return false;
}

// Works out the picture and placement of a mesh's top decal. `tex` and `out` are written only when
// it returns true. The cheap tests come first, and hasMaterial must be checked before
// drawnMaterial() is dereferenced.
bool GlesRenderer::Impl::decalFor(const DrawItem& it, const RenderSettings& s, GLuint& tex,
                                  MeshInstance& out) {
    if (!s.decals || !it.hasMaterial || it.fill < 1) return false;
    if (!prism(it.kind)) return false;
    const TopDecal& decal = it.renderer->drawnMaterial()->decal;
    if (decal.picture.empty()) return false;
    const Texture* t = picture(decal.picture);
    if (!t || (decal.hideWhenCovered && decalCovered(it))) return false;
    const bool aside = decal.besideLabelSize > 0 && labelOnTop(it.model);
    // Read from the last step back: the quad is scaled, laid flat, then moved to the top face at
    // local y = 0.5. So the shift beside a label is in the mesh's own units, and the decal takes
    // on the mesh's scale.
    glm::mat4 m = glm::translate(it.model, glm::vec3(0, 0.5f, aside ? decal.besideLabelShift : 0.0f));
    m = glm::rotate(m, glm::half_pi<float>(), glm::vec3(1, 0, 0));
    m = glm::scale(m, glm::vec3(aside ? decal.besideLabelSize : decal.size));
    tex = t->id;
    // White leaves the picture's colours as they are. Decals are drawn with the cut program to
    // drop clear pixels, so the fill of 2 is needed to keep its height test from cutting.
    out = meshInstance(m, glm::vec4(1), glm::vec3(0), 2.0f, false);
    return true;
}

// Gathers the frame's renderers, labels and playing bursts. The lists hold plain pointers into the
// world, so its components must stay in place until the batches are built.
void GlesRenderer::Impl::collect(World& world) {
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
                    // Under a perspective projection, clip w is the distance along the view
                    // direction, which is all the sorting needs.
                    d.depth = (viewProj * m[3]).w;
                    d.order = r->sortingOrder;
                    // The order of the visit settles ties in the later sort, so equal depths do
                    // not flicker from frame to frame.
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
                        // A fill of exactly 1 counts as whole and is drawn without the cut; 0 is
                        // skipped when the batches are built.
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

void GlesRenderer::Impl::buildWorldBatches(const RenderSettings& s) {
    // Before the sort, which would move the items its indices refer to and which also reads the
    // column numbers it sets.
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
    // decalFor asks labelOnTop about these, so they are needed before the loop.
    labelSpots.clear();
    for (WorldText* l : labels) labelSpots.push_back(l->transform().position());
    size_t i = 0;
    while (i < items.size()) {
        const int order = items[i].order;
        // An empty batch marks each change of sorting order and makes drawBatches clear the depth.
        // Orders 0, 0, 5 give one marker, before the third item.
        if (i > 0) batches.push_back({MeshKind::None, Pass::Solid, false, false, true, 0, 0, 0});
        decals.clear();
        size_t solidEnd = i;
        while (solidEnd < items.size() && items[solidEnd].order == order && !items[solidEnd].seeThrough)
            ++solidEnd;
        gatherLids(i, solidEnd);
        for (; i < solidEnd; ++i) {
            const DrawItem& it = items[i];
            if (it.fill <= 0) continue;
            // The first member of a column to be reached pushes the whole column; the others add
            // only their decals and their count in stats.meshes.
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
        // Each see-through mesh is followed at once by its own decal. Collecting decals by
        // picture, as for solid meshes, would break the back-to-front order that blending depends
        // on.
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

// Sorting by texture lets push merge decals with the same picture into one draw; seq keeps their
// order within it. The list is left empty for the next user.
void GlesRenderer::Impl::pushDecals(Pass pass) {
    std::sort(decals.begin(), decals.end(),
              [](const Decal& a, const Decal& b) { return a.tex != b.tex ? a.tex < b.tex : a.seq < b.seq; });
    for (const Decal& d : decals) push(MeshKind::Quad, pass, true, false, d.tex, d.instance);
    decals.clear();
}

// Particles keep no state: every position follows from the burst's age and the particle's index.
// The minimum life of 0.01 prevents division by zero.
void GlesRenderer::Impl::buildBursts() {
    for (ParticleBurst* b : bursts) {
        double age = b->age();
        float life = std::max(b->duration, 0.01f);
        if (age < 0 || (!b->loop && age > life)) continue;
        float t = float(b->loop ? std::fmod(age, double(life)) : age);
        float k = t / life;
        glm::vec3 origin = b->transform().position();
        // The play count gives each replay new directions, and the address tells bursts apart. Its
        // low bits, mostly the same through alignment, are shifted out.
        uint64_t seed = uint64_t(b->playCount()) * 7919u + uint64_t(reinterpret_cast<uintptr_t>(b) >> 4);
        glm::vec4 col = b->color;
        // Fades to nothing over the life while the size shrinks to half: at a quarter of the life,
        // alpha is times 0.75 and size times 0.875.
        col.a *= 1.0f - k;
        for (int i = 0; i < b->count; ++i) {
            glm::vec3 d = particleDirection(i, seed);
            glm::vec3 p = origin + d * b->speed * t + glm::vec3(0, -2.0f * t * t, 0);
            glm::mat4 m = glm::scale(glm::translate(glm::mat4(1), p), glm::vec3(b->size * (1.0f - 0.5f * k)));
            push(MeshKind::Sphere, Pass::Particle, true, false, 0,
                 meshInstance(m, col, glm::vec3(0), 2.0f, false));
        }
    }
}

void GlesRenderer::Impl::buildLabels() {
    // Every label is rasterized at this one size and scaled by its matrix, so a change of fontSize
    // needs no new texture.
    constexpr int kRasterPx = 64;
    decals.clear();
    for (WorldText* l : labels) {
        // Dark-rimmed: the label sits on surfaces of any colour, decals included.
        const Texture* tex = textTexture(l->text, kRasterPx, l->bold, 0, 5);
        if (!tex) continue;
        // A fontSize of 100 makes 64 texture pixels one unit high; a texture 128 high at fontSize
        // 50 also comes to one unit. The width follows from the texture's proportions.
        float h = l->fontSize / 100.0f * float(tex->height) / float(kRasterPx);
        float w = h * float(tex->width) / float(tex->height);
        // Alignment is read as row * 3 + column. For 0 the centre moves by (w/2, -h/2), so the
        // text runs right and down from its position; 4 centres it; 8 runs left and up.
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

void GlesRenderer::Impl::setPass(Pass p) {
    // Only solid meshes write depth. The other passes are still tested against it, but do not hide
    // what is blended after them.
    glDepthMask(p == Pass::Solid ? GL_TRUE : GL_FALSE);
    // Solid meshes cover what is behind them whole: blending would read the frame for nothing.
    if (p == Pass::Solid)
        glDisable(GL_BLEND);
    else
        glEnable(GL_BLEND);
    // Negative offsets pull these quads towards the viewer, so they do not fight with the surface
    // they lie on. Labels are pulled further than decals to stay above them.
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

// Draws `count` indices from `first` on, for all instances of the batch. The caller must have
// bound the mesh and pointed the attributes. If the program cannot be built, this part is left out
// and the rest of the frame goes on.
void GlesRenderer::Impl::drawPart(int kind, GLsizei first, GLsizei count, const Batch& b,
                                  const RenderSettings& s, const glm::vec3& light) {
    MeshProgram* prog = meshProgram(kind);
    if (!prog) return;
    if (currentMeshProgram != prog) {
        glUseProgram(prog->id);
        currentMeshProgram = prog;
        // Uniforms belong to the program and survive a switch, so once per frame is enough. Those
        // a variant lacks have location -1, which GL ignores.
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

// Uploads the frame's instances and column colours, then draws the batches in order, changing
// state only where needed. The light is made unit length here because the shader's half-vector
// shortcut relies on it.
void GlesRenderer::Impl::drawBatches(const RenderSettings& s) {
    if (batches.empty()) return;
    uploadInstances(meshInstanceVbo, meshInstanceCapacity, instances);
    uploadBands();
    glm::vec3 light = glm::normalize(s.lightDirection);
    glActiveTexture(GL_TEXTURE0);
    // Another program may have been bound since the last world pass, so the remembered one cannot
    // be relied on.
    currentMeshProgram = nullptr;
    Pass pass = Pass::Solid;
    setPass(pass);
    for (const Batch& b : batches) {
        if (b.clearDepth) {
            // glClear obeys the depth mask, so without this a clear after a see-through pass would
            // do nothing. setPass then restores the mask of the current pass.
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
        // OpenGL ES 3.0 cannot start a draw at a given instance, so the attributes are pointed at
        // the batch's first one instead.
        pointMeshInstances(size_t(b.first) * sizeof(MeshInstance));
        // Lit meshes draw their flat triangles with the program made for them, the curved
        // ones with the full one.
        const GLsizei flat = b.lit ? m.flatCount : 0;
        if (flat > 0) drawPart(kind | kMeshFlat, 0, flat, b, s, light);
        if (m.count > flat) drawPart(kind, flat, m.count - flat, b, s, light);
    }
    // Leaves depth writes on, so that a later depth clear works, and blending on. Unbinding the
    // vertex array keeps later buffer bindings from changing the last mesh's.
    glDepthMask(GL_TRUE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_BLEND);
    glBindVertexArray(0);
}

// Needs setupView to have run for this frame. The build time measured includes rasterizing new
// labels and uploading pictures seen for the first time, but not the drawing.
void GlesRenderer::Impl::drawWorld(World& world, const RenderSettings& s) {
    auto started = std::chrono::steady_clock::now();
    instances.clear();
    batches.clear();
    collect(world);
    buildWorldBatches(s);
    stats.buildMs += msSince(started);
    drawBatches(s);
}

}  // namespace pf
