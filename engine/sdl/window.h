// Window: the game's SDL2 window with an OpenGL ES 3.0 context (the profile WebGL 2 offers
// too), portrait 9:16 at 540 × 960 by default, resizable, the game area letterboxed inside.
// Offscreen, it uses SDL's offscreen video driver (EGL without a display server) at exactly
// the size asked for, for screenshots and CI. One window at a time; its context is current on
// the thread that opened it.
//
//   auto window = Window::Open({.offscreen = true, .width = 1080, .height = 1920}, &error);
//   ... make the GlRenderBackend and the frame driver, ApplyScreenSize(...) ...
//   while (!window->PumpEvents().quitRequested) { driver.Step(dt); window->Present(); }
//   window->SaveScreenshot("shot.png", &error);  // after a Step, before Present
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/letterbox.h"
#include "engine/input/window_events.h"

struct SDL_Window;

namespace engine {

struct WindowSettings {
  bool offscreen = false;
  int width = 540;  // window coordinates; offscreen, the framebuffer's pixels
  int height = 960;
  std::string title = "stylerun";
  bool resizable = true;
  bool vsync = true;  // on screen only
};

class Window {
 public:
  static constexpr const char* OFFSCREEN_DRIVER = "offscreen";

  // Opens the window and makes its context current. Null, with the reason in `error`, when
  // there is no display (on screen), no GL ES 3 context, or a window is already open.
  static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string* error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  const Letterbox& GetLetterbox() const { return letterbox_; }
  // The GL implementation, as it names itself ("OpenGL ES 3.2 Mesa ... llvmpipe").
  const std::string& GlDescription() const { return glDescription_; }

  // Everything that happened since the last pump; valid until the next one.
  const WindowEvents& PumpEvents();
  // Shows the frame drawn (swaps buffers). Offscreen, where no display paces the game, it
  // then waits until the frame before has been drawn, so frames do not pile up in the driver.
  void Present();

  // The game area of the frame drawn and not yet presented, 8-bit RGBA, rows from the bottom.
  void ReadGameArea(std::vector<uint8_t>& rgba) const;
  // Writes that area as a PNG file; false with the reason in `error`.
  bool SaveScreenshot(const std::filesystem::path& file, std::string* error) const;

 private:
  Window() = default;
  bool UpdateLetterbox();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool offscreen_ = false;
  void* previousFrame_ = nullptr;  // offscreen: the fence after the last frame presented
  bool mouseInWindow_ = false;
  Letterbox letterbox_;
  std::string glDescription_;
  WindowEvents events_;
};

}  // namespace engine
