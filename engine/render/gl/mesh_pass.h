// MeshPass: draws the built-in shapes. The meshes are built once and stay on the GPU; each
// frame the mesh renderers' placements and colours go into one instance buffer, the opaque
// ones nearest first (one instanced draw per shape), the transparent ones farthest first
// after them, blended and without depth writes.
#pragma once

#include <GLES3/gl3.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/mat4.h"
#include "engine/core/rgba.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

struct SceneLighting {
  Vec3 toLight{0, 1, 0};  // unit vector towards the light
  Rgba lightColor;
  Rgba skyAmbient;
  Rgba groundAmbient;
  Rgba fogColor;
  float fogStart = 0.0f;  // depth along the view
  float fogEnd = 0.0f;    // no fog when not past the start
};

class MeshPass {
 public:
  MeshPass() = default;
  ~MeshPass();
  MeshPass(const MeshPass&) = delete;
  MeshPass& operator=(const MeshPass&) = delete;

  // Builds the program and uploads every shape; the context must be current.
  bool Create(std::string* error);

  void Clear() { items_.clear(); }
  // `distance` is from the camera, for the drawing order.
  void Add(MeshKind kind, const Mat4& model, Rgba color, float emission, float distance);
  void Draw(const Mat4& viewProjection, Vec3 cameraPosition, Vec3 cameraForward, const SceneLighting& lighting);

 private:
  static constexpr std::size_t KINDS = 5;

  struct Instance {
    float model[16];
    float normal[9];
    float color[4];
    float emission;
  };
  struct Item {
    MeshKind kind;
    bool transparent;
    float distance;
    Instance instance;
  };
  struct GpuMesh {
    GLuint vertexArray = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    GLsizei indexCount = 0;
  };

  void DrawRun(MeshKind kind, std::size_t first, std::size_t count);

  GlProgram program_;
  std::array<GpuMesh, KINDS> meshes_{};
  GLuint instanceBuffer_ = 0;
  std::vector<Item> items_;
  std::vector<Instance> upload_;
};

}  // namespace engine
