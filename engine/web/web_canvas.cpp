/*
 * Opens a WebGL 2 context on a canvas of the page, fits its drawing buffer to the element's size,
 * and gathers touch and mouse input. The browser's callbacks get the object through their user
 * pointer and leave their results in pending_, mouseOverCanvas_ and sizeChanged_. PumpEvents then
 * moves the input to events_ and fits the letterbox again if the size may have changed. Gesture is
 * the exception to this waiting: it calls gesture_ at once, inside the browser's handler.
 */
#include "engine/web/web_canvas.h"

#include <GLES3/gl3.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

namespace engine {

namespace {

// Window-wide mouse events (a press that leaves the canvas still ends) come in the page's
// client coordinates; the canvas's own start from where its box is on the page now.
EM_JS(void, CanvasClientOrigin, (const char* selector, double* left, double* top), {
  var canvas = document.querySelector(UTF8ToString(selector));
  var box = canvas ? canvas.getBoundingClientRect() : {left : 0, top : 0};
  HEAPF64[left >> 3] = box.left;
  HEAPF64[top >> 3] = box.top;
});

constexpr int LEFT_BUTTON = 0;

}  // namespace

std::unique_ptr<WebCanvas> WebCanvas::Open(const std::string& selector, std::string* error) {
  std::unique_ptr<WebCanvas> canvas(new WebCanvas());
  canvas->selector_ = selector;
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;  // the page shows through nowhere: the bars are drawn black
  attributes.depth = EM_TRUE;
  attributes.antialias = EM_FALSE;
  canvas->context_ = emscripten_webgl_create_context(selector.c_str(), &attributes);
  // Handles of working contexts are positive. The destructor makes the same test, so returning
  // here does not destroy a context that was never made.
  if (canvas->context_ <= 0) {
    if (error) *error = "no WebGL 2 context on \"" + selector + "\" (error " + std::to_string(canvas->context_) + ")";
    return nullptr;
  }
  // glGetString reads from the current context, so this comes first. It can return null, which
  // must not reach std::string; hence the "?" below.
  emscripten_webgl_make_context_current(canvas->context_);
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  canvas->glDescription_ = std::string(version ? version : "?") + " (" + (renderer ? renderer : "?") + ")";
  // Fitted before the callbacks are set, since they map positions through letterbox_. Clearing the
  // flag keeps this first fit from being reported as a resize.
  canvas->UpdateLetterbox();
  canvas->sizeChanged_ = false;

  const char* target = canvas->selector_.c_str();
  // The callbacks keep this raw address. The object stays in place on the heap when the unique_ptr
  // is moved, so the address holds until the destructor.
  void* self = canvas.get();
  emscripten_set_touchstart_callback(target, self, EM_FALSE, &WebCanvas::OnTouch);
  emscripten_set_touchmove_callback(target, self, EM_FALSE, &WebCanvas::OnTouch);
  emscripten_set_touchend_callback(target, self, EM_FALSE, &WebCanvas::OnTouch);
  emscripten_set_touchcancel_callback(target, self, EM_FALSE, &WebCanvas::OnTouch);
  emscripten_set_mousedown_callback(target, self, EM_FALSE, &WebCanvas::OnMouse);
  // Touches keep reporting to the element they began on, but the mouse does not, so its moves and
  // releases are heard on the window.
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, &WebCanvas::OnMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, &WebCanvas::OnMouse);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_FALSE, &WebCanvas::OnResize);
  emscripten_set_orientationchange_callback(self, EM_FALSE, &WebCanvas::OnOrientation);
  return canvas;
}

// A null callback removes the handler. All of them go before the object does, since they hold its
// address.
WebCanvas::~WebCanvas() {
  const char* target = selector_.c_str();
  emscripten_set_touchstart_callback(target, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchmove_callback(target, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchend_callback(target, nullptr, EM_FALSE, nullptr);
  emscripten_set_touchcancel_callback(target, nullptr, EM_FALSE, nullptr);
  emscripten_set_mousedown_callback(target, nullptr, EM_FALSE, nullptr);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
  emscripten_set_orientationchange_callback(nullptr, EM_FALSE, nullptr);
  if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

bool WebCanvas::UpdateLetterbox() {
  double cssWidth = 0.0;
  double cssHeight = 0.0;
  emscripten_get_element_css_size(selector_.c_str(), &cssWidth, &cssHeight);
  const double ratio = emscripten_get_device_pixel_ratio();
  const int drawableWidth = static_cast<int>(std::lround(cssWidth * ratio));
  const int drawableHeight = static_cast<int>(std::lround(cssHeight * ratio));
  // Fit takes both sizes because input comes in CSS pixels and drawing is done in device pixels: a
  // box of 360 by 640 at a ratio of 3 has 1080 by 1920 drawable pixels.
  Letterbox fitted = Letterbox::Fit(static_cast<int>(std::lround(cssWidth)), static_cast<int>(std::lround(cssHeight)),
                                    drawableWidth, drawableHeight);
  // The drawing buffer is the canvas's width and height attributes, apart from its CSS box.
  emscripten_set_canvas_element_size(selector_.c_str(), fitted.drawableWidth, fitted.drawableHeight);
  if (fitted == letterbox_) return false;
  letterbox_ = fitted;
  return true;
}

Vec2 WebCanvas::ToGameArea(double cssX, double cssY) const {
  return letterbox_.WindowToGameArea({static_cast<float>(cssX), static_cast<float>(cssY)});
}

const WindowEvents& WebCanvas::PumpEvents() {
  // The swap hands over the queued fingers and gives pending_ the old list, whose storage is used
  // again after the clear.
  events_.fingers.swap(pending_.fingers);
  pending_.fingers.clear();
  events_.mouse = pending_.mouse;
  // The press and release marks last for one pump. Position and leftDown stay, since they describe
  // a state and not an event.
  pending_.mouse.leftPressed = false;
  pending_.mouse.leftReleased = false;
  // The flag is tested first, so the element is measured only after a resize or turn, and several
  // of these between two pumps cost one fit. An unchanged fit is not reported.
  events_.resized = sizeChanged_ && UpdateLetterbox();
  sizeChanged_ = false;
  events_.mouse.inGameArea = mouseOverCanvas_ && letterbox_.Contains(events_.mouse.position);
  return events_;
}

void WebCanvas::Gesture() {
  if (gesture_) gesture_();
}

void WebCanvas::Finger(const EmscriptenTouchEvent& event, FingerPhase phase) {
  for (int i = 0; i < event.numTouches; ++i) {
    const EmscriptenTouchPoint& touch = event.touches[i];
    // The event also lists touches that did not change. Without this test, lifting one finger
    // would report Up for those still held.
    if (!touch.isChanged) continue;
    pending_.fingers.push_back({static_cast<int64_t>(touch.identifier),
                                ToGameArea(static_cast<double>(touch.targetX), static_cast<double>(touch.targetY)), phase});
  }
}

void WebCanvas::Mouse(const EmscriptenMouseEvent& event, bool onCanvas, int buttonChange) {
  double x = static_cast<double>(event.targetX);
  double y = static_cast<double>(event.targetY);
  // Here the target is the window, so the position is taken from the canvas's box: clientX 250
  // with the box's left edge at 100 gives x = 150.
  if (!onCanvas) {
    double left = 0.0;
    double top = 0.0;
    CanvasClientOrigin(selector_.c_str(), &left, &top);
    x = static_cast<double>(event.clientX) - left;
    y = static_cast<double>(event.clientY) - top;
  }
  MouseState& mouse = pending_.mouse;
  mouse.position = ToGameArea(x, y);
  // The far edges are outside: with a windowWidth of 360, x = 0 is over the canvas and x = 360 is
  // not.
  mouseOverCanvas_ = x >= 0.0 && y >= 0.0 && x < letterbox_.windowWidth && y < letterbox_.windowHeight;
  // Marks are set only when leftDown changes, so a release whose press began outside the canvas
  // leaves none. A press and release between two pumps sets both marks, so a quick click is not
  // lost although leftDown is false again.
  if (buttonChange > 0 && !mouse.leftDown) mouse.leftPressed = true;
  if (buttonChange < 0 && mouse.leftDown) mouse.leftReleased = true;
  if (buttonChange != 0) mouse.leftDown = buttonChange > 0;
}

int WebCanvas::OnTouch(int type, const EmscriptenTouchEvent* event, void* self) {
  auto* canvas = static_cast<WebCanvas*>(self);
  switch (type) {
    case EMSCRIPTEN_EVENT_TOUCHSTART:
      canvas->Gesture();
      canvas->Finger(*event, FingerPhase::Down);
      break;
    case EMSCRIPTEN_EVENT_TOUCHMOVE: canvas->Finger(*event, FingerPhase::Move); break;
    // The gesture runs on the release as well as on the press, because some browsers count only
    // the release.
    case EMSCRIPTEN_EVENT_TOUCHEND:
      canvas->Gesture();
      canvas->Finger(*event, FingerPhase::Up);
      break;
    default: canvas->Finger(*event, FingerPhase::Cancel); break;
  }
  // Handled: no scrolling or zooming, and no mouse events made up from the touch.
  return EM_TRUE;
}

int WebCanvas::OnMouse(int type, const EmscriptenMouseEvent* event, void* self) {
  auto* canvas = static_cast<WebCanvas*>(self);
  // Moves report button 0 too, so this tells something only for presses and releases.
  const bool left = event->button == LEFT_BUTTON;
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      // Presses of other buttons are left to the page.
      if (!left) return EM_FALSE;
      canvas->Gesture();
      canvas->Mouse(*event, true, 1);
      return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      if (!left) return EM_FALSE;
      canvas->Gesture();
      canvas->Mouse(*event, false, -1);
      return EM_FALSE;  // the rest of the page still hears its releases
    default: canvas->Mouse(*event, false, 0); return EM_FALSE;
  }
}

// Only a flag is set, because dragging a window's edge can send many of these; the drawing buffer
// changes in PumpEvents.
int WebCanvas::OnResize(int, const EmscriptenUiEvent*, void* self) {
  static_cast<WebCanvas*>(self)->sizeChanged_ = true;
  return EM_FALSE;
}

int WebCanvas::OnOrientation(int, const EmscriptenOrientationChangeEvent*, void* self) {
  static_cast<WebCanvas*>(self)->sizeChanged_ = true;
  return EM_FALSE;
}

}  // namespace engine
