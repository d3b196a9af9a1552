/*
 * Builds the built-in shapes as indexed triangle lists, centred on the origin and fitting a unit
 * cube. Each builder fills a local MeshData through addVertex and addTri, which only append, so a
 * triangle's corners have to be added before their returned indices can be used. Triangles wind
 * counter-clockwise seen from the side their normal points to. Corners are duplicated wherever
 * normals or texture coordinates differ between neighbouring faces. buildMesh picks a builder by
 * kind, and flatTrianglesFirst can afterwards reorder a finished mesh's indices.
 */
#include "platform/render/MeshBuilder.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

namespace pf {
namespace {

void addTri(MeshData& m, uint16_t a, uint16_t b, uint16_t c) {
    m.indices.insert(m.indices.end(), {a, b, c});
}

// The returned index is 16 bits wide, so a mesh must stay within 65536 vertices; past that the
// cast wraps and triangles would join the wrong corners.
uint16_t addVertex(MeshData& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    m.vertices.push_back({p, n, uv});
    return uint16_t(m.vertices.size() - 1);
}

// A prism of `sides` around y, radius 0.5, height 1. Smooth sides for round shapes, flat for the hexagon.
MeshData prism(int sides, bool smooth) {
    MeshData m;
    const float r = 0.5f, h = 0.5f;
    auto corner = [&](int i) {
        float a = glm::two_pi<float>() * float(i) / float(sides);
        return glm::vec3(r * std::cos(a), 0, r * std::sin(a));
    };
    // Caps as fans. Going round with increasing angle from +x towards +z is clockwise seen from +y.
    // A few-sided cap fans out from its first corner (two triangles fewer per cap, for every chip
    // drawn); a round one keeps a centre, so that no triangle turns into a long sliver.
    for (int cap = 0; cap < 2; ++cap) {
        const float y = cap == 0 ? h : -h;
        const glm::vec3 n(0, cap == 0 ? 1 : -1, 0);
        const bool centred = smooth;
        uint16_t centre = centred ? addVertex(m, {0, y, 0}, n, {0.5f, 0.5f}) : 0;
        // Taken after the centre is added, so it is the first rim vertex in both cases: 1 for a
        // round top cap, 0 for a flat one.
        uint16_t first = uint16_t(m.vertices.size());
        for (int i = 0; i < sides; ++i) {
            glm::vec3 c = corner(i);
            addVertex(m, {c.x, y, c.z}, n, {0.5f + c.x, 0.5f - c.z});
        }
        // Without a centre, six sides give i = 1 to 4, the triangles (0,1,2) to (0,4,5). With one,
        // i runs over every side and the modulo below joins the last rim corner back to the first.
        for (int i = centred ? 0 : 1; i < (centred ? sides : sides - 1); ++i) {
            uint16_t hub = centred ? centre : first;
            uint16_t a = uint16_t(first + i), b = uint16_t(first + (i + 1) % sides);
            if (cap == 0)
                addTri(m, hub, b, a);
            else
                addTri(m, hub, a, b);
        }
    }
    // Each side has four vertices of its own, since the caps need vertical normals. The last side
    // ends at u = 1 instead of reusing the first side's u = 0, which would squeeze the whole
    // texture backwards into it.
    for (int i = 0; i < sides; ++i) {
        glm::vec3 c0 = corner(i), c1 = corner(i + 1);
        glm::vec3 n0, n1;
        if (smooth) {
            n0 = glm::normalize(c0);
            n1 = glm::normalize(c1);
        } else {
            // The sum of two neighbouring corners points to the middle of the side, which is its
            // outward normal.
            n0 = n1 = glm::normalize(c0 + c1);
        }
        float u0 = float(i) / float(sides), u1 = float(i + 1) / float(sides);
        uint16_t a = addVertex(m, c0 + glm::vec3(0, -h, 0), n0, {u0, 1});
        uint16_t b = addVertex(m, c1 + glm::vec3(0, -h, 0), n1, {u1, 1});
        uint16_t c = addVertex(m, c1 + glm::vec3(0, h, 0), n1, {u1, 0});
        uint16_t d = addVertex(m, c0 + glm::vec3(0, h, 0), n0, {u0, 0});
        addTri(m, a, c, b);
        addTri(m, a, d, c);
    }
    return m;
}

}  // namespace

MeshData buildHexPrism() {
    return prism(6, false);
}
MeshData buildCylinder(int segments) {
    return prism(segments, true);
}

MeshData buildBox() {
    MeshData m;
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const auto& n : normals) {
        // Two axes spanning the face, ordered so that u x v = n.
        glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        // The starting axis must not be parallel to n, or this product is zero and the face
        // collapses; hence z for the top and bottom, y for the rest. For n = +x, u = y and v = x ×
        // y = z.
        glm::vec3 v = glm::cross(n, u);
        u = glm::cross(v, n);
        glm::vec3 c = n * 0.5f;
        uint16_t a = addVertex(m, c - u * 0.5f - v * 0.5f, n, {0, 1});
        uint16_t b = addVertex(m, c + u * 0.5f - v * 0.5f, n, {1, 1});
        uint16_t d = addVertex(m, c + u * 0.5f + v * 0.5f, n, {1, 0});
        uint16_t e = addVertex(m, c - u * 0.5f + v * 0.5f, n, {0, 0});
        addTri(m, a, b, d);
        addTri(m, a, d, e);
    }
    return m;
}

// Makes (rings + 1) × (segments + 1) vertices. The last column repeats the first column's
// positions with u = 1, so the texture closes at the seam without running backwards.
MeshData buildSphere(int rings, int segments) {
    MeshData m;
    for (int r = 0; r <= rings; ++r) {
        float theta = glm::pi<float>() * float(r) / float(rings);  // 0 at the top
        for (int s = 0; s <= segments; ++s) {
            float phi = glm::two_pi<float>() * float(s) / float(segments);
            glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
            addVertex(m, n * 0.5f, n, {float(s) / float(segments), float(r) / float(rings)});
        }
    }
    const int row = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            uint16_t a = uint16_t(r * row + s), b = uint16_t(a + 1);
            uint16_t c = uint16_t(a + row), d = uint16_t(c + 1);
            // At a pole a whole row shares one point, so one triangle of each cell there would
            // have no area. Skipping them leaves 2 × segments × (rings - 1) triangles.
            if (r > 0) addTri(m, a, b, c);
            if (r < rings - 1) addTri(m, b, d, c);
        }
    return m;
}

MeshData buildQuad() {
    MeshData m;
    const glm::vec3 n(0, 0, -1);
    uint16_t a = addVertex(m, {-0.5f, -0.5f, 0}, n, {0, 1});
    uint16_t b = addVertex(m, {0.5f, -0.5f, 0}, n, {1, 1});
    uint16_t c = addVertex(m, {0.5f, 0.5f, 0}, n, {1, 0});
    uint16_t d = addVertex(m, {-0.5f, 0.5f, 0}, n, {0, 0});
    addTri(m, a, c, b);
    addTri(m, a, d, c);
    return m;
}

// Moves triangles whose three normals are equal to the front, keeping the order within both
// groups, and leaves the vertices alone. Returns a number of indices, not triangles: a hexagonal
// prism is all flat, 20 triangles, so 60.
size_t flatTrianglesFirst(MeshData& m) {
    std::vector<uint16_t> flat, curved;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const uint16_t* t = &m.indices[i];
        const glm::vec3& n = m.vertices[t[0]].normal;
        // Exact comparison is enough, because the builders give the corners of a flat face the
        // very same normal value.
        bool same = m.vertices[t[1]].normal == n && m.vertices[t[2]].normal == n;
        std::vector<uint16_t>& group = same ? flat : curved;
        group.insert(group.end(), t, t + 3);
    }
    const size_t count = flat.size();
    flat.insert(flat.end(), curved.begin(), curved.end());
    m.indices = std::move(flat);
    return count;
}

MeshData buildMesh(MeshKind kind) {
    switch (kind) {
        case MeshKind::HexPrism:
            return buildHexPrism();
        case MeshKind::Box:
            return buildBox();
        case MeshKind::Sphere:
            return buildSphere();
        case MeshKind::Cylinder:
            return buildCylinder();
        case MeshKind::Quad:
            return buildQuad();
        // None yields an empty mesh, without vertices or indices.
        case MeshKind::None:
            break;
    }
    return {};
}

}  // namespace pf
