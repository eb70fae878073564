// InterfaceSystem: the module that knows the live interface graphics and the screen's size.
// It answers whether a screen point is over the interface (a live graphic that takes the
// pointer, on an enabled screen-space canvas, whose rectangle holds the point), routes
// pointer presses and releases to the button under them, and gives the renderer its graphics
// in drawing order. Input asks it before steering.
#pragma once

#include <vector>

#include "engine/core/live_list.h"
#include "engine/core/vec2.h"
#include "engine/frame/engine_module.h"
#include "engine/scene/ref.h"

namespace engine {

class Button;
class Graphic;

class InterfaceSystem final : public EngineModule {
 public:
  static constexpr Vec2 DEFAULT_SCREEN_SIZE{1080.0f, 1920.0f};

  void Attach(Scene& scene) override;

  Vec2 ScreenSize() const { return screenSize_; }
  void SetScreenSize(Vec2 pixels) { screenSize_ = pixels; }

  // Screen points are pixels from the bottom-left corner.
  bool IsPointerOverInterface(Vec2 screenPoint) const { return GraphicAt(screenPoint) != nullptr; }
  // The top-most graphic that takes the pointer at the point (higher canvas order first, then
  // later in the hierarchy), or nullptr.
  Graphic* GraphicAt(Vec2 screenPoint) const;
  // Presses the interactable button under the point, if any.
  void PointerDown(Vec2 screenPoint);
  // Releases the pressed button: a click when the point is still over it.
  void PointerUp(Vec2 screenPoint);
  // Lets the pressed button go without a click: the platform took the finger away.
  void PointerCancel();

  // The live graphics on enabled screen-space canvases, bottom first: lower canvas order
  // first, then earlier in the hierarchy. What the renderer draws, in its order.
  void CollectDrawOrder(std::vector<Graphic*>& out);

  void Add(Graphic& graphic) { graphics_.Add(graphic); }
  void Remove(Graphic& graphic) { graphics_.Remove(graphic); }

 private:
  Vec2 screenSize_ = DEFAULT_SCREEN_SIZE;
  struct DrawKey {
    int sortingOrder;
    std::vector<int> path;
    Graphic* graphic;
  };

  LiveList<Graphic> graphics_;
  Ref<Button> pressed_;
  std::vector<DrawKey> drawKeys_;  // kept between frames so sorting does not allocate
  // The pointer test's hierarchy paths, kept so that steering's test each frame does not
  // allocate.
  mutable std::vector<int> path_;
  mutable std::vector<int> topPath_;
  std::size_t drawKeyCount_ = 0;
};

}  // namespace engine
