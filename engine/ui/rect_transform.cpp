/*
 * Works out where a rectangle lies, first in canvas units by going up through the parent
 * rectangles, then in screen pixels by the canvas's scale factor. The layout is computed anew at
 * each call; what is kept is the result of the hierarchy lookups. Refresh renews these when the
 * parent's handle or the shared tree version has changed, so code that reads parentRect_ or
 * ownCanvas_ must have called it first.
 */
#include "engine/ui/rect_transform.h"

#include "engine/scene/scene.h"
#include "engine/scene/type_builder.h"
#include "engine/ui/canvas.h"
#include "engine/ui/interface_system.h"

namespace engine {

RectTransform::RectTransform() { InterfaceTreeChanged(); }

RectTransform::~RectTransform() { InterfaceTreeChanged(); }

void RectTransform::Refresh() const {
  const Transform* parent = GetTransform().Parent();
  // By handle, not address: a new parent may sit where a destroyed one was.
  ObjectHandle parentHandle = parent ? parent->Handle() : ObjectHandle{};
  // The shared version starts at 1 and the seen one at 0, so the first call does the lookup even
  // for an object without a parent.
  if (parentHandle == parentSeen_ && treeVersionSeen_ == treeVersion_) return;
  parentSeen_ = parentHandle;
  treeVersionSeen_ = treeVersion_;
  parentRect_ = parent ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
  ownCanvas_ = GetComponent<Canvas>();
}

RectTransform* RectTransform::ParentRect() const {
  Refresh();
  return parentRect_.Get();
}

Vec2 RectTransform::AnchoredPosition() const { return GetTransform().LocalPosition().XY(); }

void RectTransform::SetAnchoredPosition(Vec2 position) {
  Transform& t = GetTransform();
  t.SetLocalPosition({position.x, position.y, t.LocalPosition().z});
}

Canvas* RectTransform::GetCanvas() const {
  Refresh();
  if (Canvas* own = ownCanvas_.Get()) return own;
  if (const RectTransform* parentRect = parentRect_.Get()) return parentRect->GetCanvas();
  // Above a parent without a rectangle nothing is kept; such trees are rare.
  const Transform* parent = GetTransform().Parent();
  return parent ? parent->GetGameObject().GetComponentInParent<Canvas>(true) : nullptr;
}

Rect RectTransform::CanvasRect() const {
  const RectTransform* parentRect = ParentRect();
  if (!parentRect) {
    // ParentRect above has already refreshed ownCanvas_.
    const Canvas* canvas = ownCanvas_.Get();
    if (canvas && canvas->IsScreenSpace()) {
      auto* system = GetServices().Find<InterfaceSystem>();
      Vec2 screen = system ? system->ScreenSize() : InterfaceSystem::DEFAULT_SCREEN_SIZE;
      // A screen of 1080 by 1920 pixels at scale factor 2 is 540 by 960 units. The anchors,
      // sizeDelta and local position play no part for such a rectangle.
      return {0.0f, 0.0f, screen.x / canvas->ScaleFactor(), screen.y / canvas->ScaleFactor()};
    }
  }
  Rect area = parentRect ? parentRect->CanvasRect() : Rect{};
  // Along x, in a parent 400 wide at 0: anchors 0 and 1 with sizeDelta -20 and scale 1 give a
  // width of 380. With pivot 0.5 and position 0 the pivot lies at 200, so the left edge is at 200
  // - 190 = 10.
  Vec2 anchorLo{area.x + area.width * anchorMin.x, area.y + area.height * anchorMin.y};
  Vec2 anchorHi{area.x + area.width * anchorMax.x, area.y + area.height * anchorMax.y};
  Vec3 scale = GetTransform().LocalScale();
  Vec2 size{(anchorHi.x - anchorLo.x + sizeDelta.x) * scale.x, (anchorHi.y - anchorLo.y + sizeDelta.y) * scale.y};
  Vec2 reference{anchorLo.x + (anchorHi.x - anchorLo.x) * pivot.x, anchorLo.y + (anchorHi.y - anchorLo.y) * pivot.y};
  // The pivot's place does not depend on the rectangle's size, so sizeDelta and scale grow it
  // around the pivot.
  Vec2 pivotAt = reference + AnchoredPosition();
  return {pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y, size.x, size.y};
}

Rect RectTransform::ScreenRect() const {
  Rect r = CanvasRect();
  const Canvas* canvas = GetCanvas();
  float s = canvas ? canvas->ScaleFactor() : 1.0f;
  return {r.x * s, r.y * s, r.width * s, r.height * s};
}

void RectTransform::Reflect(TypeBuilder<RectTransform>& type) {
  type.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("sizeDelta", &RectTransform::sizeDelta)
      .Field("pivot", &RectTransform::pivot)
      .Operation("SetAnchoredPosition", &RectTransform::SetAnchoredPosition)
      .Operation("SetSizeDelta", &RectTransform::SetSizeDelta);
}

}  // namespace engine

ENGINE_REGISTER_AS(engine::RectTransform, engine::Component, "RectTransform")
