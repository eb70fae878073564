// MeshPass: draws the built-in shapes. Each frame the mesh renderers' shapes are placed,
// coloured and gathered on the CPU into one vertex buffer and drawn in two calls: the opaque
// ones nearest first, then the transparent ones farthest first, blended and without depth
// writes. One big draw instead of one per renderer (or per instance) is what a software
// rasteriser needs; a level's few hundred shapes are a few thousand vertices to place.
#pragma once

#include <GLES3/gl3.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/mat4.h"
#include "engine/core/rgba.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/mesh_builder.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

struct SceneLighting {
  Vec3 toLight{0, 1, 0};  // unit vector towards the light
  Rgba lightColor;
  Rgba skyAmbient;
  Rgba groundAmbient;
  Rgba fogColor;
  float fogStart = 0.0f;  // depth along the view; no fog while fogEnd is not past it
  float fogEnd = 0.0f;
};

class MeshPass {
 public:
  MeshPass() = default;
  ~MeshPass();
  MeshPass(const MeshPass&) = delete;
  MeshPass& operator=(const MeshPass&) = delete;

  // Builds the program and every shape in both details; the context must be current.
  bool Create(std::string* error);

  void Clear() { items_.clear(); }
  // `distance` is from the camera, for the drawing order.
  void Add(MeshKind kind, MeshDetail detail, const Mat4& model, Rgba color, float emission, float distance);
  void Draw(const Mat4& viewProjection, Vec3 cameraPosition, Vec3 cameraForward, const SceneLighting& lighting);

 private:
  static constexpr std::size_t KINDS = 5;
  static constexpr std::size_t DETAILS = 2;

  struct Vertex {
    float x, y, z;
    float nx, ny, nz;
    uint8_t r, g, b, a;
    uint8_t emission, unused[3];
  };
  struct Item {
    const MeshData* mesh;
    bool transparent;
    float distance;
    Mat4 model;
    Rgba color;
    float emission;
  };

  void Append(const Item& item, Vec3 eye);

  struct Uniforms {
    GLint viewProjection, cameraPosition, cameraForward, toLight, lightColor, skyAmbient, groundAmbient, fogColor,
        fogRange;
  };

  GlProgram program_;
  Uniforms uniforms_{};
  std::array<MeshData, KINDS * DETAILS> meshes_;
  GLuint vertexArray_ = 0;
  GLuint vertexBuffer_ = 0;
  GLuint indexBuffer_ = 0;
  std::vector<Item> items_;
  std::vector<Vertex> vertices_;
  std::vector<uint32_t> indices_;
};

}  // namespace engine
