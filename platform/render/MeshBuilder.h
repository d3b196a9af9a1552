#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/material/Renderer.h"

namespace pf {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

// A triangle list. Triangles wind counter-clockwise seen from outside (the cross product of
// their edges points along the outward normal).
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;
};

// The unit meshes drawn for each MeshKind, centred on the origin (see Renderer for sizes).
MeshData buildMesh(MeshKind kind);
MeshData buildHexPrism();
MeshData buildBox();
MeshData buildSphere(int rings = 16, int segments = 24);
MeshData buildCylinder(int segments = 32);
MeshData buildQuad();

// Puts the flat triangles (the same normal at all three corners) ahead of the curved ones,
// keeping each group's order, and gives the number of indices the flat ones take: a renderer
// can light those with one normal for the whole triangle.
size_t flatTrianglesFirst(MeshData& m);

}  // namespace pf
