// RenderBackend: what turns a frame's view into pixels. The render system hands it the live
// cameras and the renderers some camera sees; the null backend draws nothing (tests, servers,
// the headless game), the GL backend lives with the window layer.
#pragma once

#include <span>

namespace engine {

class Camera;
class Renderer;

struct RenderView {
  std::span<Camera* const> cameras;
  std::span<Renderer* const> visible;
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual void Draw(const RenderView& view) = 0;
};

class NullRenderBackend final : public RenderBackend {
 public:
  void Draw(const RenderView&) override { ++frames_; }
  int Frames() const { return frames_; }

 private:
  int frames_ = 0;
};

}  // namespace engine
