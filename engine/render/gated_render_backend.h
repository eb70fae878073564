// A render backend in front of another that draws only while its gate is open: a player that
// runs several fixed steps in one screen refresh (the web page's bot, which must not play
// slower than the game's clock because a software rasteriser is slow) draws the last of them
// and skips the pictures nobody would see. Only drawing is skipped: the render system still
// works out what each camera sees, so visibility callbacks, and the game, are the same.
#pragma once

#include <memory>
#include <utility>

#include "engine/render/render_backend.h"

namespace engine {

class GatedRenderBackend final : public RenderBackend {
 public:
  explicit GatedRenderBackend(std::unique_ptr<RenderBackend> inner) : inner_(std::move(inner)) {}

  void SetOpen(bool open) { open_ = open; }
  bool IsOpen() const { return open_; }

  void Draw(const RenderView& view) override {
    if (open_) inner_->Draw(view);
  }
  void SetViewport(const Letterbox& letterbox) override { inner_->SetViewport(letterbox); }

 private:
  std::unique_ptr<RenderBackend> inner_;
  bool open_ = true;
};

}  // namespace engine
