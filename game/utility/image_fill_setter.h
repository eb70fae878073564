// ImageFillSetter: shows a value in an image's fill (a progress or energy bar), tweened or at
// once. Callers pass values in their own units; `scaleFactor` maps them onto the 0 to 1 fill.
#pragma once

#include <optional>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/image.h"

namespace Verdane::Utility {

class ImageFillSetter : public engine::Component {
 public:
  engine::Ref<engine::Image> image;  // the editor fills in the one on this object
  float scaleFactor = 1.0f;
  float fillDuration = 0.25f;  // seconds

  // Stops the image's running tweens where they are and tweens the fill from there.
  void SetFill(float fillAmount);
  void SetFillNoTween(float fillAmount);

  void OnValidate() override;

  static void Reflect(engine::TypeBuilder<ImageFillSetter>& type);

 private:
  // The fill for a caller's value; none while `scaleFactor` is 0, which maps no value.
  std::optional<float> Fill(float fillAmount) const;
};

}  // namespace Verdane::Utility
