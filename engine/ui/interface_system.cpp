#include "engine/ui/interface_system.h"

#include <algorithm>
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

std::vector<int> HierarchyPath(const Transform& t) {
  std::vector<int> path;
  HierarchyPath(t, path);
  return path;
}

bool DrawnAbove(const Graphic& a, const Canvas& canvasA, const Graphic& b, const Canvas& canvasB) {
  if (canvasA.sortingOrder != canvasB.sortingOrder) return canvasA.sortingOrder > canvasB.sortingOrder;
  return HierarchyPath(a.GetTransform()) > HierarchyPath(b.GetTransform());
}

}  // namespace

void InterfaceSystem::Attach(Scene& scene) { AddLiveComponents<Graphic>(scene, *this); }

Graphic* InterfaceSystem::GraphicAt(Vec2 screenPoint) const {
  Graphic* top = nullptr;
  const Canvas* topCanvas = nullptr;
  graphics_.ForEach([&](Graphic& g) {
    if (!g.raycastTarget) return;
    const RectTransform* rect = g.Rect();
    const Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    if (!canvas || !canvas->IsScreenSpace() || !canvas->Enabled() || !rect->ScreenRect().Contains(screenPoint)) return;
    if (!top || DrawnAbove(g, *canvas, *top, *topCanvas)) {
      top = &g;
      topCanvas = canvas;
    }
  });
  return top;
}

void InterfaceSystem::CollectDrawOrder(std::vector<Graphic*>& out) {
  drawKeyCount_ = 0;
  graphics_.ForEach([this](Graphic& g) {
    const RectTransform* rect = g.Rect();
    const Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    if (!canvas || !canvas->IsScreenSpace() || !canvas->Enabled()) return;
    if (drawKeyCount_ == drawKeys_.size()) drawKeys_.emplace_back();
    DrawKey& key = drawKeys_[drawKeyCount_++];
    key.sortingOrder = canvas->sortingOrder;
    key.graphic = &g;
    HierarchyPath(g.GetTransform(), key.path);
  });
  std::sort(drawKeys_.begin(), drawKeys_.begin() + static_cast<std::ptrdiff_t>(drawKeyCount_),
            [](const DrawKey& a, const DrawKey& b) {
              if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
              return a.path < b.path;
            });
  out.clear();
  for (std::size_t i = 0; i < drawKeyCount_; ++i) out.push_back(drawKeys_[i].graphic);
}

void InterfaceSystem::PointerDown(Vec2 screenPoint) {
  Graphic* g = GraphicAt(screenPoint);
  Button* button = g ? g->GetComponentInParent<Button>() : nullptr;
  if (!button || !button->IsInteractable()) return;
  pressed_ = button;
  button->Press();
}

void InterfaceSystem::PointerUp(Vec2 screenPoint) {
  Button* button = pressed_.Get();
  pressed_.Reset();
  if (!button) return;
  Graphic* g = GraphicAt(screenPoint);
  if (g && g->GetComponentInParent<Button>() == button) {
    button->Release();
  } else {
    button->Cancel();
  }
}

}  // namespace engine
