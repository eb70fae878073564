/*
 * Both setters turn the caller's value into a fill through Fill and drop it if there is no image
 * or no usable scale. SetFill then animates the image where tweens exist, while SetFillNoTween
 * writes the result directly.
 */
#include "game/utility/image_fill_setter.h"

#include "engine/scene/services.h"
#include "engine/scene/type_builder.h"
#include "engine/tween/tweens.h"

namespace Verdane::Utility {

std::optional<float> ImageFillSetter::Fill(float fillAmount) const {
  if (scaleFactor == 0.0f) return std::nullopt;
  // With a scale of 120, a value of 30 gives 0.25. Nothing is clamped here, so 150 gives 1.25.
  return fillAmount / scaleFactor;
}

void ImageFillSetter::SetFill(float fillAmount) {
  engine::Image* target = image.Get();
  std::optional<float> fill = Fill(fillAmount);
  if (!target || !fill) return;
  auto* tweens = GetServices().Find<engine::Tweens>();
  if (!tweens) {
    // Nothing animates without the tween module: the bar shows the value at once.
    target->SetFillAmount(*fill);
    return;
  }
  // Kill finds the earlier tween through the image that SetTarget ties it to below; left running,
  // it would write the fill alongside the new one.
  tweens->Kill(*target);
  // The lambdas hold their own reference rather than `this`, so they do not touch this component
  // after the call.
  engine::Ref<engine::Image> bar = image;
  tweens
      ->To([bar] { return bar ? bar->FillAmount() : 0.0f; },
           [bar](float amount) {
             if (engine::Image* i = bar.Get()) i->SetFillAmount(amount);
           },
           *fill, fillDuration)
      .SetTarget(*target);
}

void ImageFillSetter::SetFillNoTween(float fillAmount) {
  engine::Image* target = image.Get();
  std::optional<float> fill = Fill(fillAmount);
  if (target && fill) target->SetFillAmount(*fill);
}

void ImageFillSetter::OnValidate() {
  // An image that is already chosen is kept.
  if (!image) image = GetComponent<engine::Image>();
}

void ImageFillSetter::Reflect(engine::TypeBuilder<ImageFillSetter>& type) {
  type.Field("image", &ImageFillSetter::image)
      .Field("scaleFactor", &ImageFillSetter::scaleFactor)
      .Field("fillDuration", &ImageFillSetter::fillDuration)
      .Operation("SetFill", &ImageFillSetter::SetFill)
      .Operation("SetFillNoTween", &ImageFillSetter::SetFillNoTween);
}

}  // namespace Verdane::Utility

ENGINE_REGISTER_AS(Verdane::Utility::ImageFillSetter, engine::Component, "ImageFillSetter")
