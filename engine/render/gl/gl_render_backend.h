// GlRenderBackend: the forward renderer on OpenGL ES 3.0 (its shaders also run on WebGL 2).
// Each frame it clears the letterbox bars and the game area, draws the sky, the built-in
// shapes of the visible mesh renderers (and the ground plane) lit by the scene's light (the
// forward axis of the object tagged "MainLight", or a default) and an ambient, fogged with
// distance, then blob shadows, sprites, lines and particles, then the interface on top; all
// through the main camera (as its camera brain placed it). The sky, ground and fog are the
// main camera's Environment (engine/render/environment.h); without one, a plain sky colour
// and the settings' fog. Which material shaders and properties it reads is in
// material_look.h.
//
// It draws into whatever GL context is current when it is made and when it draws: the window
// layer's (engine/sdl, or engine/web in a page), on screen or offscreen. Give it to the
// RenderSystem; destroy it (with the frame driver) before the window, while the context is
// still there.
#pragma once

#include <GLES3/gl3.h>

#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/rgba.h"
#include "engine/core/vec3.h"
#include "engine/render/font_atlas.h"
#include "engine/render/gl/interface_pass.h"
#include "engine/render/gl/material_look.h"
#include "engine/render/gl/mesh_pass.h"
#include "engine/render/gl/quad_batch.h"
#include "engine/render/gl/shadow_pass.h"
#include "engine/render/gl/sky_pass.h"
#include "engine/render/gl/texture_cache.h"
#include "engine/render/gl/world_quad_pass.h"
#include "engine/render/letterbox.h"
#include "engine/render/render_backend.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace engine {

class Environment;

struct GlRenderSettings {
  std::filesystem::path dataFolder = ".";  // sprite image paths start here
  std::filesystem::path fontFile = FontAtlas::DEFAULT_FONT;
  // An atlas baked ahead by `stylerun-data font-atlas`, read in place of baking fontFile: a
  // page ships the few glyphs the game shows instead of a font.
  std::filesystem::path bakedFontFile;
  // Behind the scene, and the fog's colour, when the main camera has no Environment.
  Rgba skyColor{0.55f, 0.75f, 0.92f, 1.0f};
  Rgba barColor = Rgba::Black();             // the letterbox bars
  Rgba lightColor{0.8f, 0.78f, 0.72f, 1.0f};
  Rgba skyAmbient{0.55f, 0.58f, 0.66f, 1.0f};     // ambient on surfaces facing up
  Rgba groundAmbient{0.36f, 0.34f, 0.32f, 1.0f};  // and facing down
  Vec3 defaultLightAngles{50.0f, -30.0f, 0.0f};    // Euler degrees, without a "MainLight"
  // Distance fog towards the sky colour, in scene units ahead of the camera, when the main
  // camera has no Environment; off while fogEnd is not past fogStart.
  float fogStart = 0.0f;
  float fogEnd = 0.0f;
};

class GlRenderBackend final : public RenderBackend {
 public:
  static constexpr const char* MAIN_LIGHT_TAG = "MainLight";

  // Builds the shaders, shapes and textures in the current context and starts baking (or
  // reading) the font atlas on a worker thread (the game loads its data meanwhile; the first frame takes it).
  // Null, with the reason in `error`, when the shaders do not build. A font that cannot be
  // read is a warning: the game runs without text.
  static std::unique_ptr<GlRenderBackend> Create(GlRenderSettings settings, std::string* error);
  ~GlRenderBackend() override;

  // Until it is set, the game area is 1080 × 1920 pixels.
  void SetViewport(const Letterbox& letterbox) override { letterbox_ = letterbox; }

  void Draw(const RenderView& view) override;
  int Frames() const { return frames_; }

 private:
  explicit GlRenderBackend(GlRenderSettings settings);
  bool Build(std::string* error);
  void TakeFont();
  void Clear(Rgba sky) const;
  void DrawScene(const RenderView& view, const Camera& camera, const Environment* environment);
  SceneLighting Lighting(const Scene& scene, const Environment* environment);

  GlRenderSettings settings_;
  Letterbox letterbox_ = Letterbox::Fit(1080, 1920);
  MeshPass meshes_;
  QuadBatch quads_;
  TextureCache textures_;
  struct BakedFont {
    FontAtlas atlas;  // its glyphs; the picture is in `levels`
    std::vector<RgbaImage> levels;
    std::string error;
  };
  std::future<BakedFont> baking_;
  FontAtlas font_;
  GLuint fontTexture_ = 0;
  MaterialLooks looks_;
  SkyPass sky_;
  ShadowPass shadows_;
  WorldQuadPass worldQuads_;
  InterfacePass interface_;
  Ref<GameObject> light_;  // the last "MainLight" found
  bool reportedGlError_ = false;
  int frames_ = 0;
};

}  // namespace engine
