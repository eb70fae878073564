// WebCanvas: the page's canvas with a WebGL 2 context (the browser's OpenGL ES 3.0, which the
// GL backend draws with), the 9:16 game area letterboxed inside it, and its touch, mouse and
// resize events, collected as they arrive and handed over one frame's worth at a time as the
// desktop's window reports them (engine/input/window_events.h). The drawing buffer follows
// the canvas's CSS size times the device pixel ratio, so a phone's screen is drawn at its
// own density. The browser shows what was drawn when the animation frame returns: there is
// nothing to present. One canvas at a time; its context is current from Open on.
//
//   auto canvas = WebCanvas::Open("#canvas", &error);
//   ... make the GlRenderBackend and the frame driver, ApplyScreenSize(...) ...
//   each animation frame: const WindowEvents& events = canvas->PumpEvents(); ... driver.Step(dt);
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/input/window_events.h"
#include "engine/render/letterbox.h"

struct EmscriptenTouchEvent;
struct EmscriptenMouseEvent;
struct EmscriptenUiEvent;
struct EmscriptenOrientationChangeEvent;

namespace engine {

class WebCanvas {
 public:
  // Makes the WebGL 2 context on the element `selector` names (a CSS selector, "#canvas") and
  // makes it current. Null, with the reason in `error`, when the page has no such canvas or
  // the browser no WebGL 2.
  static std::unique_ptr<WebCanvas> Open(const std::string& selector, std::string* error);
  ~WebCanvas();
  WebCanvas(const WebCanvas&) = delete;
  WebCanvas& operator=(const WebCanvas&) = delete;

  const Letterbox& GetLetterbox() const { return letterbox_; }
  // The GL implementation, as the browser names it ("OpenGL ES 3.0 (WebGL 2.0 ...)").
  const std::string& GlDescription() const { return glDescription_; }

  // Everything that happened since the last pump; valid until the next one. Touches and
  // the mouse's presses are the page's alone: the browser neither scrolls nor zooms for them.
  const WindowEvents& PumpEvents();

  // Called inside each touch and mouse press and release handler, where a browser lets a
  // page start its sound (see WebAudioBackend::OnGesture).
  void OnGesture(std::function<void()> listener) { gesture_ = std::move(listener); }

 private:
  WebCanvas() = default;
  // Fits the letterbox to the canvas's size now (and sizes its drawing buffer); true when
  // the letterbox changed.
  bool UpdateLetterbox();
  // A point in the canvas's CSS pixels from its top-left as a game-area point.
  Vec2 ToGameArea(double cssX, double cssY) const;
  void Finger(const EmscriptenTouchEvent& event, FingerPhase phase);
  void Mouse(const EmscriptenMouseEvent& event, bool onCanvas, int buttonChange);
  void Gesture();

  static int OnTouch(int type, const EmscriptenTouchEvent* event, void* self);
  static int OnMouse(int type, const EmscriptenMouseEvent* event, void* self);
  static int OnResize(int type, const EmscriptenUiEvent* event, void* self);
  static int OnOrientation(int type, const EmscriptenOrientationChangeEvent* event, void* self);

  std::string selector_;
  int context_ = 0;  // the WebGL context's handle
  Letterbox letterbox_;
  std::string glDescription_;
  bool sizeChanged_ = true;  // a resize or an orientation change since the last pump
  bool mouseOverCanvas_ = false;
  WindowEvents pending_;  // collected since the last pump
  WindowEvents events_;   // what the last pump handed over
  std::function<void()> gesture_;
};

}  // namespace engine
