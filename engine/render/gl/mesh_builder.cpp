/*
 * Generates vertices with normals, and triangle indices, for the built-in shapes. BuildMesh picks
 * a tessellation, has one shape function fill a Builder through Face, Lathe or Cap, then runs
 * OrientByNormals and moves the data out. Shape functions may list corners either way round
 * because the normals settle the winding at the end, so every normal has to point out of the
 * surface.
 */
#include "engine/render/gl/mesh_builder.h"

#include <algorithm>
#include <numbers>

#include "engine/core/portable_math.h"

namespace engine {

namespace {

constexpr float RADIUS = 0.5f;

struct Tessellation {
  int segments;  // around the up axis
  int rings;     // of a sphere, pole to pole (even)
};
constexpr Tessellation FINE{16, 10};
constexpr Tessellation COARSE{8, 6};

class Builder {
 public:
  explicit Builder(Tessellation t) : tessellation(t) {}

  MeshData data;
  const Tessellation tessellation;

  // Indices are 16 bits, so a shape must stay within 65536 vertices. The fine sphere has 11 rings
  // of 17, which is 187.
  uint16_t Vertex(Vec3 position, Vec3 normal) {
    data.vertices.push_back({position, normal});
    return static_cast<uint16_t>(data.vertices.size() - 1);
  }
  void Triangle(uint16_t a, uint16_t b, uint16_t c) { data.indices.insert(data.indices.end(), {a, b, c}); }
  void Quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }

  // A flat face from four corners in order around it.
  void Face(Vec3 normal, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    // Each face gets four vertices of its own, 24 for a box, so that edges stay sharp in the
    // lighting. Arguments may be evaluated in any order: index numbers can differ, but each still
    // belongs to its corner.
    Quad(Vertex(a, normal), Vertex(b, normal), Vertex(c, normal), Vertex(d, normal));
  }

  // Rings of vertices around the up axis at the given heights and radii (with their
  // normals), joined into bands from one ring to the next.
  void Lathe(const std::vector<Vec3>& profile, const std::vector<Vec3>& normals) {
    const int segments = tessellation.segments;
    uint16_t first = static_cast<uint16_t>(data.vertices.size());
    for (std::size_t r = 0; r < profile.size(); ++r) {
      // The last vertex repeats the first one's place at a full turn, so a ring has segments + 1
      // vertices and the bands need no wrap-around.
      for (int s = 0; s <= segments; ++s) {
        float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / static_cast<float>(segments);
        float c = Cos(angle);
        float si = Sin(angle);
        Vertex({profile[r].x * c, profile[r].y, profile[r].x * si}, {normals[r].x * c, normals[r].y, normals[r].x * si});
      }
    }
    const std::size_t stride = static_cast<std::size_t>(segments) + 1;
    for (std::size_t r = 0; r + 1 < profile.size(); ++r) {
      for (int s = 0; s < segments; ++s) {
        // With 16 segments the stride is 17, so segment 3 of ring 2 is first + 2 × 17 + 3 = first
        // + 37.
        auto at = [&](std::size_t ring, int seg) { return static_cast<uint16_t>(first + ring * stride + static_cast<std::size_t>(seg)); };
        Quad(at(r, s), at(r, s + 1), at(r + 1, s + 1), at(r + 1, s));
      }
    }
  }

  // A flat disc at height y facing up (+1) or down (-1).
  void Cap(float y, float facing) {
    const int segments = tessellation.segments;
    Vec3 normal{0, facing, 0};
    uint16_t centre = Vertex({0, y, 0}, normal);
    uint16_t first = static_cast<uint16_t>(data.vertices.size());
    // The rim has its own vertices with the cap's vertical normal; sharing the side's would round
    // off the edge in the lighting.
    for (int s = 0; s <= segments; ++s) {
      float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / static_cast<float>(segments);
      Vertex({RADIUS * Cos(angle), y, RADIUS * Sin(angle)}, normal);
    }
    for (int s = 0; s < segments; ++s) Triangle(centre, static_cast<uint16_t>(first + s), static_cast<uint16_t>(first + s + 1));
  }

  // Builders list corners in whatever order reads best; this turns every triangle so that
  // its edges' cross product points against its vertices' normals (see the header), and drops
  // the triangles of no area where rings meet at a pole.
  void OrientByNormals() {
    std::vector<uint16_t> kept;
    for (std::size_t i = 0; i + 2 < data.indices.size(); i += 3) {
      uint16_t ia = data.indices[i];
      uint16_t ib = data.indices[i + 1];
      uint16_t ic = data.indices[i + 2];
      const MeshVertex& a = data.vertices[ia];
      const MeshVertex& b = data.vertices[ib];
      const MeshVertex& c = data.vertices[ic];
      Vec3 edges = Vec3::Cross(b.position - a.position, c.position - a.position);
      // The length is twice the triangle's area. It is compared with a small number, not zero,
      // because a pole's radius may come out slightly off zero. The fine sphere loses 16 triangles
      // at each pole, leaving 288 of 320.
      if (edges.Length() < 1e-6f) continue;
      // The three normals are summed because they differ on curved shapes. The plane's first
      // triangle has the cross product (0, -100, 0) against upward normals, so it stays as listed;
      // a box's bottom face gets swapped.
      if (Vec3::Dot(edges, a.normal + b.normal + c.normal) > 0.0f) std::swap(ib, ic);
      kept.insert(kept.end(), {ia, ib, ic});
    }
    data.indices = std::move(kept);
  }
};

// Half a sphere's profile from the equator to a pole (pole +1 up, -1 down), lifted by `offset`.
void HemisphereProfile(int rings, float offset, float pole, std::vector<Vec3>& profile, std::vector<Vec3>& normals) {
  // Step 0 is the equator and the last step the pole. On a circle the unit direction serves as the
  // normal too.
  for (int i = 0; i <= rings; ++i) {
    float angle = 0.5f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(rings);
    float across = Cos(angle);
    float up = Sin(angle) * pole;
    profile.push_back({RADIUS * across, offset + RADIUS * up, 0});
    normals.push_back({across, up, 0});
  }
}

void Box(Builder& b) {
  const float h = 0.5f;
  b.Face({0, 0, -1}, {-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h});
  b.Face({0, 0, 1}, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h});
  b.Face({-1, 0, 0}, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h});
  b.Face({1, 0, 0}, {h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h});
  b.Face({0, -1, 0}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h});
  b.Face({0, 1, 0}, {-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h});
}

void Sphere(Builder& b) {
  std::vector<Vec3> profile;
  std::vector<Vec3> normals;
  const int rings = b.tessellation.rings;
  // Runs from the bottom pole up, with rings + 1 entries so that both poles are included.
  for (int i = 0; i <= rings; ++i) {
    float angle = std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(rings);
    float up = -Cos(angle);
    float across = Sin(angle);
    profile.push_back({RADIUS * across, RADIUS * up, 0});
    normals.push_back({across, up, 0});
  }
  b.Lathe(profile, normals);
}

void Capsule(Builder& b) {
  std::vector<Vec3> profile;
  std::vector<Vec3> normals;
  std::vector<Vec3> top;
  std::vector<Vec3> topNormals;
  // `rings` is even, so the halves are equal: 5 steps each when fine, 3 when coarse.
  const int rings = b.tessellation.rings / 2;
  HemisphereProfile(rings, -0.5f, -1.0f, profile, normals);
  // The lower half was made from equator to pole. Lathe joins neighbouring entries, so it is
  // turned round to end at its equator; the band from there to the upper equator, from -0.5 to
  // 0.5, becomes the straight side.
  std::reverse(profile.begin(), profile.end());
  std::reverse(normals.begin(), normals.end());
  HemisphereProfile(rings, 0.5f, 1.0f, top, topNormals);
  profile.insert(profile.end(), top.begin(), top.end());
  normals.insert(normals.end(), topNormals.begin(), topNormals.end());
  b.Lathe(profile, normals);
}

void Cylinder(Builder& b) {
  // Two rings with level normals make the side, 2 units high like the capsule.
  b.Lathe({{RADIUS, -1.0f, 0}, {RADIUS, 1.0f, 0}}, {{1, 0, 0}, {1, 0, 0}});
  b.Cap(1.0f, 1.0f);
  b.Cap(-1.0f, -1.0f);
}

void Plane(Builder& b) {
  const float h = 5.0f;
  b.Face({0, 1, 0}, {-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h});
}

}  // namespace

MeshData BuildMesh(MeshKind kind, MeshDetail detail) {
  Builder b(detail == MeshDetail::Fine ? FINE : COARSE);
  switch (kind) {
    case MeshKind::Box: Box(b); break;
    case MeshKind::Sphere: Sphere(b); break;
    case MeshKind::Capsule: Capsule(b); break;
    case MeshKind::Cylinder: Cylinder(b); break;
    case MeshKind::Plane: Plane(b); break;
  }
  // Has to come after the shape is complete, since it rebuilds the whole index list.
  b.OrientByNormals();
  // A member of a local is not moved by itself on return; without std::move the vectors would be
  // copied.
  return std::move(b.data);
}

}  // namespace engine
