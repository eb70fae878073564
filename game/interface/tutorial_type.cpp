/*
 * Steps a looping index through the sprites, checking sprites and times separately so that lists
 * of unequal length work.
 */
#include "game/interface/tutorial_type.h"

#include "engine/scene/type_builder.h"

void TutorialType::GetSprite(engine::Ref<engine::Sprite>& sprite, float& time, std::string& description) {
  const int count = static_cast<int>(sprites.size());
  ++index;
  // Three sprites give 0, 1, 2, 0. With none the index rests at 0 and the check below hands out an
  // empty sprite.
  if (index > count - 1) index = 0;
  const auto at = static_cast<std::size_t>(index);
  sprite = at < sprites.size() ? sprites[at] : nullptr;
  time = at < times.size() ? times[at] / FRAMES_PER_SECOND : 0.0f;
  description = text;
}

void TutorialType::Reflect(engine::TypeBuilder<TutorialType>& type) {
  type.Field("sprites", &TutorialType::sprites)
      .Field("times", &TutorialType::times)
      .Field("text", &TutorialType::text)
      .Operation("Reset", &TutorialType::Reset);
}

ENGINE_REGISTER(TutorialType, engine::Asset)
