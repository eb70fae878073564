/*
 * Projects a followed world point to camera pixels each frame and turns the result into the
 * rectangle's anchored position. Start looks up the camera, rectangle and canvas once; LateUpdate
 * reads them together with the target set last, and leaves the rectangle where it was when one of
 * them is gone.
 */
#include "game/utility/ui_screen_from_world_target.h"

#include "engine/scene/type_builder.h"

namespace Verdane::Utility {

void UIScreenFromWorldTarget::Start() {
  cam = engine::Camera::Main(GetScene());
  rect = GetComponent<engine::RectTransform>();
  canvas = GetComponentInParent<engine::Canvas>();
}

void UIScreenFromWorldTarget::LateUpdate() {
  const engine::Transform* followed = target.Get();
  engine::RectTransform* r = rect.Get();
  const engine::Canvas* c = canvas.Get();
  // A scene without a main camera has nothing to project through; the frame is skipped
  // like one with a missing target.
  const engine::Camera* camera = cam.Get();
  if (!followed || !r || !c || !camera) return;
  engine::Vec3 p = camera->WorldToScreenPoint(followed->Position() + worldOffset);
  float scale = c->ScaleFactor();
  // The scale divides the pixels before the offset is added, so the offset stays in canvas units.
  // For a camera 1920 pixels wide, p.x 1200, scale 2 and an x offset of 10: (1200 - 960) / 2 + 10
  // = 130.
  r->SetAnchoredPosition({(p.x - static_cast<float>(camera->pixelWidth) * 0.5f) / scale + screenOffset.x,
                          (p.y - static_cast<float>(camera->pixelHeight) * 0.5f) / scale + screenOffset.y});
}

void UIScreenFromWorldTarget::SetTargetObject(engine::Ref<engine::GameObject> targetObject) {
  const engine::GameObject* object = targetObject.Get();
  // A null object clears the target, and the rectangle then stays put until another one is set.
  target = object ? &object->GetTransform() : nullptr;
}

void UIScreenFromWorldTarget::Reflect(engine::TypeBuilder<UIScreenFromWorldTarget>& type) {
  type.Field("target", &UIScreenFromWorldTarget::target)
      .Field("worldOffset", &UIScreenFromWorldTarget::worldOffset)
      .Field("screenOffset", &UIScreenFromWorldTarget::screenOffset)
      .Field("rect", &UIScreenFromWorldTarget::rect)
      .Field("canvas", &UIScreenFromWorldTarget::canvas)
      .Operation("SetTargetObject", &UIScreenFromWorldTarget::SetTargetObject)
      .Operation("SetTargetTransform", &UIScreenFromWorldTarget::SetTargetTransform);
}

}  // namespace Verdane::Utility

ENGINE_REGISTER_AS(Verdane::Utility::UIScreenFromWorldTarget, engine::Component, "UIScreenFromWorldTarget")
