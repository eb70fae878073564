/*
 * Turns one RenderView into a frame on the default framebuffer. Draw takes the baked font if it is
 * still pending, picks a camera, clears, then hands the scene to DrawScene and the interface to
 * its own pass. DrawScene first sorts the visible renderers into the mesh, shadow and quad passes
 * and only then draws them in turn, so the opaque shapes are in the depth buffer before the
 * blended quads test against it. The quad batch and the texture cache are shared between passes.
 */
#include "engine/render/gl/gl_render_backend.h"

#include <algorithm>
#include <cstdio>

#include "engine/camera/camera.h"
#include "engine/core/log.h"
#include "engine/platform/background.h"
#include "engine/platform/build_info.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/environment.h"
#include "engine/render/gl/ground_plane.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "engine/scene/component_cast.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/ui/interface_system.h"

namespace engine {

namespace {

// Round shapes smaller than this on screen (in pixels across) draw coarse.
constexpr float COARSE_BELOW_PIXELS = 96.0f;

// The scene's main camera wins, then the first one in the view. With neither the result is null,
// and Draw just clears and shows the interface.
const Camera* MainCamera(const RenderView& view) {
  if (view.scene) {
    if (const Camera* main = Camera::Main(*view.scene)) return main;
  }
  return view.cameras.empty() ? nullptr : view.cameras.front();
}

}  // namespace

GlRenderBackend::GlRenderBackend(GlRenderSettings settings)
    : settings_(std::move(settings)), textures_(settings_.dataFolder) {}

GlRenderBackend::~GlRenderBackend() = default;

std::unique_ptr<GlRenderBackend> GlRenderBackend::Create(GlRenderSettings settings, std::string* error) {
  // The constructor is private, so std::make_unique could not call it.
  std::unique_ptr<GlRenderBackend> backend(new GlRenderBackend(std::move(settings)));
  if (!backend->Build(error)) return nullptr;
  return backend;
}

bool GlRenderBackend::Build(std::string* error) {
  std::string why;
  if (!meshes_.Create(&why) || !quads_.Create(&why)) {
    if (error) *error = "GL renderer: " + why;
    return false;
  }
  textures_.Create();
  // The two paths are copied into the task, so the worker reads nothing of this object. It
  // prepares the picture levels in memory; uploading them needs the GL context and waits for
  // TakeFont.
  baking_ = StartInBackground([font = settings_.fontFile, atlasFile = settings_.bakedFontFile] {
    BakedFont baked;
    bool ready = atlasFile.empty() ? baked.atlas.Bake(font, &baked.error) : baked.atlas.LoadBaked(atlasFile, &baked.error);
    if (ready) {
      baked.levels = TextureCache::FontLevels(baked.atlas);
      baked.atlas.ReleasePixels();
    }
    return baked;
  });
  return true;
}

void GlRenderBackend::TakeFont() {
  if (!baking_.valid()) return;
  // Waits here while the worker is still busy, so the first frame can be a long one. get() also
  // leaves the future invalid, which makes later frames return at the check above.
  BakedFont baked = baking_.get();
  if (!baked.atlas.IsBaked()) {
    Log::Warning("Render: text is not drawn: " + baked.error);
    return;
  }
  font_ = std::move(baked.atlas);
  fontTexture_ = textures_.UploadFont(baked.levels);
}

void GlRenderBackend::Clear(Rgba sky) const {
  const Letterbox& box = letterbox_;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  // glClear obeys the write masks: with depth writes left off by a pass, the old depth values
  // would stay.
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glViewport(0, 0, box.drawableWidth, box.drawableHeight);
  if (box.width != box.drawableWidth || box.height != box.drawableHeight) {
    glClearColor(settings_.barColor.r, settings_.barColor.g, settings_.barColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The viewport does not limit glClear but the scissor does, which keeps the sky colour out of
    // the bars just cleared.
    glEnable(GL_SCISSOR_TEST);
    glScissor(box.x, box.y, box.width, box.height);
  }
  glClearColor(sky.r, sky.g, sky.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  glViewport(box.x, box.y, box.width, box.height);
}

SceneLighting GlRenderBackend::Lighting(const Scene& scene, const Environment* environment) {
  GameObject* light = light_.Get();
  // The light found last is kept to spare a search, and looked up again once it is gone, inactive
  // or retagged. With no such light the search runs every frame and the default angles apply.
  if (!light || !light->ActiveInHierarchy() || !light->CompareTag(MAIN_LIGHT_TAG)) {
    light = scene.FindWithTag(MAIN_LIGHT_TAG);
    light_ = light;
  }
  Vec3 forward = light ? light->GetTransform().Forward() : Quat::Euler(settings_.defaultLightAngles) * Vec3::Forward();
  SceneLighting lighting;
  lighting.toLight = (-forward).Normalized();
  lighting.lightColor = settings_.lightColor;
  lighting.skyAmbient = settings_.skyAmbient;
  lighting.groundAmbient = settings_.groundAmbient;
  // Draw clears with this same colour, so fully fogged shapes merge into the background.
  lighting.fogColor = environment ? environment->skyHorizonColor : settings_.skyColor;
  lighting.fogStart = environment ? environment->fogStart : settings_.fogStart;
  lighting.fogEnd = environment ? environment->fogEnd : settings_.fogEnd;
  return lighting;
}

void GlRenderBackend::DrawScene(const RenderView& view, const Camera& camera, const Environment* environment) {
  const float aspect = static_cast<float>(letterbox_.width) / static_cast<float>(letterbox_.height);
  const Mat4 viewProjection = camera.ProjectionMatrix(aspect) * camera.ViewMatrix();
  const Vec3 eye = camera.GetTransform().Position();
  const Vec3 forward = camera.GetTransform().Forward();
  // Pixels across per scene unit, at unit depth in perspective or anywhere in orthographic.
  const float height = static_cast<float>(letterbox_.height);
  // The view is 2 × tan(half angle) units high at depth 1, or 2 × orthographicSize at any depth:
  // 1920 pixels and a size of 5 give 192 per unit.
  const float pixelsPerUnit = camera.orthographic ? height / (2.0f * camera.orthographicSize)
                                                  : height / (2.0f * camera.TanHalfFieldOfView());
  auto detailOf = [&](const Bounds& bounds) {
    float across = 2.0f * bounds.extents.Length() * pixelsPerUnit;
    // A positive near plane is the least depth used, so a centre beside or behind the eye cannot
    // give a zero or negative divisor. Extents of 0.5 each way at 1920 pixels per unit come to
    // 1.732 × 1920 / 40 = 83 pixels at depth 40, drawn coarse, and 111 at depth 30, drawn fine.
    if (!camera.orthographic) across /= std::max(Vec3::Dot(bounds.center - eye, forward), camera.nearClipPlane);
    return across < COARSE_BELOW_PIXELS ? MeshDetail::Coarse : MeshDetail::Fine;
  };

  if (environment) {
    const float horizon = HorizonHeight(viewProjection, eye, forward, height);
    sky_.Draw(horizon, {static_cast<float>(letterbox_.width), height}, environment->skyHorizonColor,
              environment->skyTopColor, quads_, textures_);
  }

  meshes_.Clear();
  shadows_.Clear();
  worldQuads_.Clear();
  // Skipped from below, since the plane shape has an upward face only.
  if (environment && environment->drawGround && eye.y > environment->groundHeight) {
    // Drawn last of the opaque shapes: what stands on it hides most of it from the depth test.
    const float reach = camera.farClipPlane;
    meshes_.Add(MeshKind::Plane, MeshDetail::Coarse, GroundPlacement(eye, environment->groundHeight, reach),
                environment->groundColor, 0.0f, reach);
  }
  for (const Renderer* r : view.visible) {
    const float distance = Vec3::Distance(r->GetTransform().Position(), eye);
    if (const auto* mesh = ComponentCast<MeshRenderer>(*r)) {
      SurfaceLook look = looks_.Of(mesh->DrawnMaterial(), mesh->color);
      if (look.color.a < INVISIBLE_ALPHA) continue;
      const Mat4 model = mesh->GetTransform().LocalToWorldMatrix();
      meshes_.Add(mesh->mesh, detailOf(mesh->LocalBounds().Transformed(model)), model, look.color, look.emission,
                  distance);
    } else if (const auto* shadow = ComponentCast<BlobShadow>(*r)) {
      shadows_.Add(*shadow);
    } else if (const auto* sprite = ComponentCast<SpriteRenderer>(*r)) {
      worldQuads_.AddSprite(*sprite, distance);
    } else if (const auto* line = ComponentCast<LineRenderer>(*r)) {
      worldQuads_.AddLine(*line);
    } else if (const auto* text = ComponentCast<TextRenderer>(*r)) {
      worldQuads_.AddText(*text, distance);
    }
  }
  // Relies on view.scene being set, which Draw checks before it calls.
  const SceneLighting lighting = Lighting(*view.scene, environment);
  meshes_.Draw(viewProjection, eye, forward, lighting);
  shadows_.Draw(viewProjection, eye, forward, lighting, quads_, textures_);
  worldQuads_.Draw(viewProjection, camera, view.particles, quads_, textures_, looks_, font_, fontTexture_);
}

void GlRenderBackend::Draw(const RenderView& view) {
  ++frames_;
  TakeFont();
  const Camera* camera = MainCamera(view);
  const Environment* environment = camera ? camera->GetComponent<Environment>() : nullptr;
  Clear(environment ? environment->skyHorizonColor : settings_.skyColor);
  if (camera && view.scene) DrawScene(view, *camera, environment);
  // Outside the camera check, so the interface shows even when there is no camera.
  if (view.scene) {
    if (auto* interface = view.scene->GetServices().Find<InterfaceSystem>()) {
      interface_.Draw(*interface, quads_, textures_, font_, fontTexture_);
    }
  }
  // Asking GL for errors waits for it (in a browser especially), so release builds ask after
  // the first frame only, which is where a missing feature shows.
  if (reportedGlError_ || (!IsDebugBuild() && frames_ > 1)) return;
  if (GLenum status = glGetError(); status != GL_NO_ERROR) {
    // Stops the check for all later frames. GL_INVALID_OPERATION, for one, prints as 0x0502.
    reportedGlError_ = true;
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", status);
    Log::Error(std::string("Render: GL error ") + code + " in a frame (reported once)");
  }
}

}  // namespace engine
