// RectTransform: an interface rectangle, laid out inside its parent's rectangle. The anchors
// pick a point or an area of the parent (fractions of its size); the rectangle's pivot sits at
// the anchored position from there, and its size is the anchor area plus `sizeDelta`.
//
// The anchored position is the object's local position (x and y), so moving the transform
// moves the rectangle and there is one place where it is kept. A rectangle on an object with
// a screen-space canvas and no parent rectangle covers the screen.
//
// The rectangle keeps its parent rectangle and the canvas on its own object, so the pointer
// test and the layout do not search the hierarchy each frame; it looks them up again when its
// parent changes or a canvas or rectangle is added or destroyed anywhere.
#pragma once

#include <cstdint>

#include "engine/core/rect.h"
#include "engine/core/vec2.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {

class Canvas;

class RectTransform final : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 sizeDelta{100.0f, 100.0f};
  Vec2 pivot{0.5f, 0.5f};

  RectTransform();
  ~RectTransform() override;

  Vec2 AnchoredPosition() const;
  void SetAnchoredPosition(Vec2 position);
  void SetSizeDelta(Vec2 size) { sizeDelta = size; }

  // The nearest canvas on this object or above it, or nullptr.
  Canvas* GetCanvas() const;
  // The rectangle on the parent object, or nullptr.
  RectTransform* ParentRect() const;
  // The rectangle in its canvas's units, origin at the canvas's bottom-left corner.
  Rect CanvasRect() const;
  // The rectangle in screen pixels, origin at the bottom-left corner of the screen.
  Rect ScreenRect() const;

  static void Reflect(TypeBuilder<RectTransform>& type);

  // Canvases and rectangles call it as they come and go: what every rectangle keeps is then
  // looked up again.
  static void InterfaceTreeChanged() { ++treeVersion_; }

 private:
  void Refresh() const;

  static inline uint64_t treeVersion_ = 1;

  mutable uint64_t treeVersionSeen_ = 0;
  mutable ObjectHandle parentSeen_;
  mutable Ref<RectTransform> parentRect_;
  mutable Ref<Canvas> ownCanvas_;
};

}  // namespace engine
