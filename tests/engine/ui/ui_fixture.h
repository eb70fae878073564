// A frame driver with the interface module and a screen-space canvas to build on.
#pragma once

#include "engine/frame/frame_driver.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/interface_system.h"
#include "engine/ui/rect_transform.h"

namespace test {

// Members are initialised in the order they are declared, and each reference is taken from the
// driver or from an object above it, so the order must stay. The references point at things the
// driver's scene holds, and a test that destroys one must not use it afterwards.
class InterfaceFixture {
 protected:
  engine::FrameDriver driver;
  engine::InterfaceSystem& ui = driver.AddModule<engine::InterfaceSystem>();
  engine::GameObject& canvasObject = driver.GetScene().CreateObject("Canvas");
  engine::Canvas& canvas = canvasObject.AddComponent<engine::Canvas>();
  engine::RectTransform& canvasRect = canvasObject.AddComponent<engine::RectTransform>();

  // Without a parent the rectangle goes directly under the canvas. Anchors and pivot keep their
  // defaults, which centre it.
  engine::RectTransform& AddRect(const char* name, engine::Vec2 position, engine::Vec2 size,
                                 engine::Transform* parent = nullptr) {
    engine::GameObject& o = driver.GetScene().CreateObject(name, parent ? parent : &canvasObject.GetTransform());
    auto& rect = o.AddComponent<engine::RectTransform>();
    rect.sizeDelta = size;
    rect.SetAnchoredPosition(position);
    return rect;
  }
  engine::Image& AddImage(const char* name, engine::Vec2 position, engine::Vec2 size,
                          engine::Transform* parent = nullptr) {
    return AddRect(name, position, size, parent).GetGameObject().AddComponent<engine::Image>();
  }
};

}  // namespace test
