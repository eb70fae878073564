#include "engine/ui/interface_system.h"

#include <vector>

#include "engine/frame/module_membership.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

// Sibling indices from the root down: later in this order is drawn later, on top.
std::vector<int> HierarchyPath(const Transform& t) {
  std::vector<int> path;
  for (const Transform* p = &t; p; p = p->Parent()) path.insert(path.begin(), p->SiblingIndex());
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
    if (!canvas || !canvas->IsScreenSpace() || !rect->ScreenRect().Contains(screenPoint)) return;
    if (!top || DrawnAbove(g, *canvas, *top, *topCanvas)) {
      top = &g;
      topCanvas = canvas;
    }
  });
  return top;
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
