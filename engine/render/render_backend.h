// RenderBackend: what turns a frame's view into pixels. The render system hands it the live
// cameras, the renderers some camera sees, the particle sources and the scene (for its main
// camera, its light and its interface); the null backend draws nothing (tests, servers, the
// headless game), the GL backend (engine/render/gl) draws into the window's context.
#pragma once

#include <span>

namespace engine {

class Camera;
struct Letterbox;
class ParticleDrawSource;
class Renderer;
class Scene;

struct RenderView {
  std::span<Camera* const> cameras;
  std::span<Renderer* const> visible;
  std::span<ParticleDrawSource* const> particles;
  Scene* scene = nullptr;
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual void Draw(const RenderView& view) = 0;
  // Where to draw: the framebuffer's size and the game area in it, given at start and when
  // the screen changes. Backends that draw nothing ignore it.
  virtual void SetViewport(const Letterbox& /*letterbox*/) {}
};

class NullRenderBackend final : public RenderBackend {
 public:
  void Draw(const RenderView&) override { ++frames_; }
  int Frames() const { return frames_; }

 private:
  int frames_ = 0;
};

}  // namespace engine
