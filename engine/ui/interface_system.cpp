/*
 * Finds the live graphic under a screen point, turns pointer events into button presses, and sorts
 * the same graphics for drawing. The pointer test and the draw order share their rules: both skip
 * graphics without an enabled screen-space canvas, and both compare the canvas order first, then
 * the path of sibling indices. pressed_ carries a press from PointerDown to the PointerUp or
 * PointerCancel that ends it.
 */
#include "engine/ui/interface_system.h"

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/frame/module_membership.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

// Sibling indices from the root down: later in this order is drawn later, on top.
void HierarchyPath(const Transform& t, std::vector<int>& path) {
  path.clear();
  for (const Transform* p = &t; p; p = p->Parent()) path.push_back(p->SiblingIndex());
  std::reverse(path.begin(), path.end());
}

// The enabled screen-space canvas the rectangle lies on, or nullptr: only those are drawn
// and take the pointer.
const Canvas* ScreenCanvasOf(const RectTransform* rect) {
  const Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
  return canvas && canvas->IsScreenSpace() && canvas->Enabled() ? canvas : nullptr;
}

}  // namespace

void InterfaceSystem::Attach(Scene& scene) { AddLiveComponents<Graphic>(scene, *this); }

Graphic* InterfaceSystem::GraphicAt(Vec2 screenPoint) const {
  Graphic* top = nullptr;
  int topOrder = 0;
  std::vector<int>& topPath = topPath_;
  std::vector<int>& path = path_;
  graphics_.ForEach([&](Graphic& g) {
    if (!g.raycastTarget) return;
    const RectTransform* rect = g.Rect();
    const Canvas* canvas = ScreenCanvasOf(rect);
    if (!canvas || !rect->ScreenRect().Contains(screenPoint)) return;
    HierarchyPath(g.GetTransform(), path);
    // Strictly above: of two drawn at the same place, the first found stays.
    if (!top || std::tie(canvas->sortingOrder, path) > std::tie(topOrder, topPath)) {
      top = &g;
      topOrder = canvas->sortingOrder;
      // The swap keeps the storage of both vectors; what lands in path is overwritten for the next
      // graphic.
      std::swap(path, topPath);
    }
  });
  return top;
}

void InterfaceSystem::CollectDrawOrder(std::vector<Graphic*>& out) {
  drawKeyCount_ = 0;
  graphics_.ForEach([this](Graphic& g) {
    const Canvas* canvas = ScreenCanvasOf(g.Rect());
    if (!canvas) return;
    // drawKeys_ grows but does not shrink, so keys past drawKeyCount_ are left from earlier calls.
    // The sort and the copy below must stop at the count.
    if (drawKeyCount_ == drawKeys_.size()) drawKeys_.emplace_back();
    DrawKey& key = drawKeys_[drawKeyCount_++];
    key.sortingOrder = canvas->sortingOrder;
    key.graphic = &g;
    HierarchyPath(g.GetTransform(), key.path);
  });
  std::sort(drawKeys_.begin(), drawKeys_.begin() + static_cast<std::ptrdiff_t>(drawKeyCount_),
            [](const DrawKey& a, const DrawKey& b) {
              return std::tie(a.sortingOrder, a.path) < std::tie(b.sortingOrder, b.path);
            });
  out.clear();
  for (std::size_t i = 0; i < drawKeyCount_; ++i) out.push_back(drawKeys_[i].graphic);
}

void InterfaceSystem::PointerDown(Vec2 screenPoint) {
  Graphic* g = GraphicAt(screenPoint);
  // The search goes upward, so a label or icon inside a button presses that button.
  Button* button = g ? g->GetComponentInParent<Button>() : nullptr;
  if (!button || !button->IsInteractable()) return;
  pressed_ = button;
  button->Press();
}

void InterfaceSystem::PointerUp(Vec2 screenPoint) {
  Button* button = pressed_.Get();
  // Forgotten before Release or Cancel runs, so each press ends once and a second PointerUp does
  // nothing.
  pressed_.Reset();
  if (!button) return;
  Graphic* g = GraphicAt(screenPoint);
  if (g && g->GetComponentInParent<Button>() == button) {
    button->Release();
  } else {
    button->Cancel();
  }
}

void InterfaceSystem::PointerCancel() {
  Button* button = pressed_.Get();
  pressed_.Reset();
  if (button) button->Cancel();
}

}  // namespace engine
