// TouchInput: the touches of the current frame, built at the start of each frame from the
// events of its sources, with the screen size and the multi-touch switch. The game's
// InputHelper reads Touches(); the interface layer plugs in the pointer-over-interface test.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/frame/engine_module.h"
#include "engine/input/touch.h"
#include "engine/input/touch_source.h"

namespace engine {

class TouchInput final : public EngineModule {
 public:
  // A portrait phone screen until the window layer says otherwise.
  static constexpr int DEFAULT_SCREEN_WIDTH = 1080;
  static constexpr int DEFAULT_SCREEN_HEIGHT = 1920;
  // Room for this many fingers and a frame's events of them from the start, so the first
  // touches of play do not grow the lists.
  static constexpr std::size_t FINGER_ROOM = 10;

  TouchInput();

  // Every touch on the screen, in the order the fingers went down.
  const std::vector<Touch>& Touches() const { return touches_; }

  int ScreenWidth() const { return screenWidth_; }
  int ScreenHeight() const { return screenHeight_; }
  void SetScreenSize(int width, int height);

  // Off: only the first finger down is reported; others are ignored until it lifts.
  bool MultiTouchEnabled() const { return multiTouch_; }
  void SetMultiTouchEnabled(bool enabled) { multiTouch_ = enabled; }

  template <class T, class... Args>
  T& AddSource(Args&&... args) {
    auto source = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *source;
    sources_.push_back(std::move(source));
    return ref;
  }

  // Whether a screen position lies on an interface element; false until the interface
  // layer provides the test.
  using PointerOverInterfaceTest = std::function<bool(Vec2 screenPosition)>;
  void SetPointerOverInterfaceTest(PointerOverInterfaceTest test) { overInterface_ = std::move(test); }
  bool IsPointerOverInterface(Vec2 screenPosition) const { return overInterface_ && overInterface_(screenPosition); }

  void BeginFrame() override;
  // The events this frame's touches were built from, in the order they were applied; what a
  // recording keeps to play the frame again.
  const std::vector<TouchEvent>& FrameEvents() const { return events_; }

 private:
  struct Tracked {
    Touch touch;
    // A touch that began and ended within one frame shows as begun first, then as ended.
    bool endNextFrame = false;
    TouchPhase endPhase = TouchPhase::Ended;
  };

  void Apply(const TouchEvent& event);
  Tracked* Find(int fingerId);

  std::vector<std::unique_ptr<TouchSource>> sources_;
  std::vector<Tracked> tracked_;
  std::vector<TouchEvent> events_;
  std::vector<Touch> touches_;
  PointerOverInterfaceTest overInterface_;
  int screenWidth_ = DEFAULT_SCREEN_WIDTH;
  int screenHeight_ = DEFAULT_SCREEN_HEIGHT;
  bool multiTouch_ = true;
};

}  // namespace engine
