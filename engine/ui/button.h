// Button: a pressable interface element. The pointer (or a binding) presses and releases it;
// a release over a pressed, interactable button is a click. Its look follows its state: a
// colour tint, or a sprite per state swapped over its image's own sprite.
//
// Game code binds to it through the listener hooks (AddClickListener and the press and
// release ones); designer-made bindings are a game component that adds such a listener.
#pragma once

#include <functional>

#include "engine/core/listener_list.h"
#include "engine/core/rgba.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {

class Image;
template <class T>
class TypeBuilder;

enum class ButtonTransition { None, ColorTint, SpriteSwap };
enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

// The sprites a sprite-swap button shows in its states; an empty one shows the image's own.
struct SpriteState {
  Ref<Sprite> highlightedSprite;
  Ref<Sprite> pressedSprite;
  Ref<Sprite> selectedSprite;
  Ref<Sprite> disabledSprite;

  bool operator==(const SpriteState& o) const {
    return highlightedSprite.Handle() == o.highlightedSprite.Handle() &&
           pressedSprite.Handle() == o.pressedSprite.Handle() && selectedSprite.Handle() == o.selectedSprite.Handle() &&
           disabledSprite.Handle() == o.disabledSprite.Handle();
  }
  static void Reflect(TypeBuilder<SpriteState>& type);
};

class Button final : public Component {
 public:
  using Listeners = ListenerList<>;

  bool interactable = true;
  ButtonTransition transition = ButtonTransition::ColorTint;
  Ref<Image> targetGraphic;  // the image on this object when not set
  SpriteState spriteState;
  Rgba normalColor = Rgba::White();
  Rgba highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Rgba pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Rgba selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
  Rgba disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  bool IsInteractable() const { return interactable; }
  void SetInteractable(bool value);
  SelectionState State() const { return state_; }

  // The pointer went down on the button (ignored while not interactable).
  void Press();
  // The pointer went up over the button: a click when it was pressed and is interactable.
  void Release();
  // The pointer went up elsewhere: no click.
  void Cancel();
  // Press and release at once.
  void Click();

  Listeners::Id AddClickListener(Listeners::Callback callback) { return clicked_.Add(std::move(callback)); }
  void RemoveClickListener(Listeners::Id id) { clicked_.Remove(id); }
  Listeners::Id AddPressListener(Listeners::Callback callback) { return pressed_.Add(std::move(callback)); }
  void RemovePressListener(Listeners::Id id) { pressed_.Remove(id); }
  // Called on every release of a press, over the button or not, interactable or not.
  Listeners::Id AddReleaseListener(Listeners::Callback callback) { return released_.Add(std::move(callback)); }
  void RemoveReleaseListener(Listeners::Id id) { released_.Remove(id); }

  void Awake() override;
  void OnEnable() override;

  static void Reflect(TypeBuilder<Button>& type);

 private:
  void EndPress(bool over);
  void ApplyState();

  SelectionState state_ = SelectionState::Normal;
  bool held_ = false;  // pressed and not yet released, interactable since or not
  Listeners clicked_;
  Listeners pressed_;
  Listeners released_;
};

}  // namespace engine
