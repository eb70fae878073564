#include "engine/sdl/window.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <cstring>

#include "engine/render/png_file.h"
#include "engine/sdl/first_draw.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace engine {

namespace {

constexpr Uint32 SUBSYSTEMS = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
// A frame not drawn by then is not waited for any longer: the game goes on.
constexpr GLuint64 FRAME_WAIT_NANOSECONDS = 5'000'000'000ull;

// Sanitizer builds only. SDL, EGL and Mesa keep some of what they allocate while a window and
// its context are made, and the driver's shader compiler what it sets up at the first draw,
// until the process ends. Once the window has closed and the driver is unloaded,
// LeakSanitizer reports that memory but cannot say whose it was (the driver's code is gone,
// and unwinding its frames the slow way deadlocks inside LLVM's JIT), so no suppression can
// match it. What this thread allocates while a window opens, including one throwaway draw,
// is therefore not leak-checked; everything done with the window afterwards is.
class DriverStartUnchecked {
 public:
#if defined(__SANITIZE_ADDRESS__)
  DriverStartUnchecked() { __lsan_disable(); }
  ~DriverStartUnchecked() { __lsan_enable(); }
  static void FirstDraw() { DrawThrowawayTriangle(); }
#else
  DriverStartUnchecked() = default;
  static void FirstDraw() {}
#endif
  DriverStartUnchecked(const DriverStartUnchecked&) = delete;
  DriverStartUnchecked& operator=(const DriverStartUnchecked&) = delete;
};

// The video driver is chosen when the video subsystem starts: offscreen asks for SDL's
// offscreen driver over whatever SDL_VIDEODRIVER says, and puts the choice back afterwards so
// it does not outlive this window.
bool StartVideo(bool offscreen, std::string* error) {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
    if (error) *error = "a window is already open";
    return false;
  }
  const char* previous = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  std::string kept = previous ? previous : "";
  if (offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, Window::OFFSCREEN_DRIVER, SDL_HINT_OVERRIDE);
  // Touches are reported as touches only; the mouse is the desktop's finger.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  bool started = SDL_InitSubSystem(SUBSYSTEMS) == 0;
  if (offscreen) {
    if (previous) {
      SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, kept.c_str(), SDL_HINT_OVERRIDE);
    } else {
      SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
  }
  if (!started) {
    if (error) *error = std::string(offscreen ? "no offscreen video: " : "no display: ") + SDL_GetError();
    return false;
  }
  // Without a display SDL falls back to a driver that shows nothing, and the game would run
  // where nobody sees it. Only a driver named in SDL_VIDEODRIVER gets an unseen window.
  const char* current = SDL_GetCurrentVideoDriver();
  const std::string driver = current ? current : "";
  if (!offscreen && (driver == Window::OFFSCREEN_DRIVER || driver == "dummy") && driver != kept) {
    SDL_QuitSubSystem(SUBSYSTEMS);
    if (error) *error = "no display (SDL found only its \"" + driver + "\" video driver)";
    return false;
  }
  return true;
}

void RequestContext() {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

// "OpenGL ES 3.2 Mesa ..." names its version after the prefix.
bool IsEs3OrLater(const char* version) {
  const char* prefix = "OpenGL ES ";
  if (!version || std::strncmp(version, prefix, std::strlen(prefix)) != 0) return false;
  return version[std::strlen(prefix)] >= '3' && version[std::strlen(prefix)] <= '9';
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string* error) {
  [[maybe_unused]] DriverStartUnchecked unchecked;
  if (!StartVideo(settings.offscreen, error)) return nullptr;
  std::unique_ptr<Window> window(new Window());
  window->offscreen_ = settings.offscreen;
  RequestContext();
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.resizable && !settings.offscreen) flags |= SDL_WINDOW_RESIZABLE;
  window->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     settings.width, settings.height, flags);
  if (!window->window_) {
    if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  window->context_ = SDL_GL_CreateContext(window->window_);
  if (!window->context_) {
    if (error) *error = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
    return nullptr;
  }
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  window->glDescription_ = std::string(version ? version : "?") + " (" + (renderer ? renderer : "?") + ")";
  if (!IsEs3OrLater(version)) {
    if (error) *error = "no OpenGL ES 3.0 context: got " + window->glDescription_;
    return nullptr;
  }
  SDL_GL_SetSwapInterval(settings.vsync && !settings.offscreen ? 1 : 0);
  window->UpdateLetterbox();
  DriverStartUnchecked::FirstDraw();
  return window;
}

Window::~Window() {
  if (previousFrame_) glDeleteSync(static_cast<GLsync>(previousFrame_));
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SUBSYSTEMS);
}

bool Window::UpdateLetterbox() {
  int windowWidth = 0;
  int windowHeight = 0;
  int drawableWidth = 0;
  int drawableHeight = 0;
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  SDL_GL_GetDrawableSize(window_, &drawableWidth, &drawableHeight);
  Letterbox fitted = Letterbox::Fit(windowWidth, windowHeight, drawableWidth, drawableHeight);
  if (fitted == letterbox_) return false;
  letterbox_ = fitted;
  return true;
}

const WindowEvents& Window::PumpEvents() {
  events_.quitRequested = false;
  events_.resized = false;
  events_.debugToggled = false;
  events_.fingers.clear();
  MouseState& mouse = events_.mouse;
  mouse.leftPressed = false;
  mouse.leftReleased = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT: events_.quitRequested = true; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) events_.quitRequested = true;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && UpdateLetterbox()) events_.resized = true;
        if (e.window.event == SDL_WINDOWEVENT_ENTER) mouseInWindow_ = true;
        if (e.window.event == SDL_WINDOWEVENT_LEAVE) mouseInWindow_ = false;
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) events_.quitRequested = true;
        // A held key repeats; one press is one toggle.
        if (e.key.keysym.sym == SDLK_F3 && e.key.repeat == 0) events_.debugToggled = true;
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        mouse.position = letterbox_.WindowToGameArea({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
        mouseInWindow_ = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        mouse.position = letterbox_.WindowToGameArea({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
        if (down && !mouse.leftDown) mouse.leftPressed = true;
        if (!down && mouse.leftDown) mouse.leftReleased = true;
        mouse.leftDown = down;
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // Touch positions come as fractions of the window.
        Vec2 windowPoint{e.tfinger.x * static_cast<float>(letterbox_.windowWidth),
                         e.tfinger.y * static_cast<float>(letterbox_.windowHeight)};
        FingerPhase phase = e.type == SDL_FINGERDOWN ? FingerPhase::Down
                            : e.type == SDL_FINGERUP ? FingerPhase::Up
                                                     : FingerPhase::Move;
        events_.fingers.push_back({static_cast<int64_t>(e.tfinger.fingerId), letterbox_.WindowToGameArea(windowPoint), phase});
        break;
      }
      default: break;
    }
  }
  mouse.inGameArea = mouseInWindow_ && letterbox_.Contains(mouse.position);
  return events_;
}

void Window::Present() {
  SDL_GL_SwapWindow(window_);
  if (!offscreen_) return;
  // One frame in flight: the driver may draw this one while the game builds the next.
  if (previousFrame_) {
    auto fence = static_cast<GLsync>(previousFrame_);
    glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, FRAME_WAIT_NANOSECONDS);
    glDeleteSync(fence);
  }
  previousFrame_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

void Window::ReadGameArea(std::vector<uint8_t>& rgba) const {
  const Letterbox& box = letterbox_;
  rgba.resize(static_cast<std::size_t>(box.width) * static_cast<std::size_t>(box.height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(box.x, box.y, box.width, box.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}

bool Window::SaveScreenshot(const std::filesystem::path& file, std::string* error) const {
  std::vector<uint8_t> rgba;
  ReadGameArea(rgba);
  return WritePng(file, letterbox_.width, letterbox_.height, rgba, true, error);
}

}  // namespace engine
