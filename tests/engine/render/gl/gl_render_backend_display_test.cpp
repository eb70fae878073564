/*
 * Draws small scenes through the GL backend into a real window and checks the colours of single
 * pixels read back from it. The base fixture opens the window, creates the backend from its
 * settings, and builds a scene with a camera, a light and a canvas; a test adds objects, calls
 * Frame, which steps the driver and reads the picture back, and then looks at pixels with At.
 * Derived fixtures change the settings or the window size, and must do so before the base builds
 * the backend. Without a window the setup stops early and each test returns at once. Pixel rows
 * count from the bottom.
 */
#include "engine/render/gl/gl_render_backend.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/camera/camera.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/camera_system.h"
#include "engine/core/log.h"
#include "engine/frame/frame_driver.h"
#include "engine/render/gl/image_file.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_draw_source.h"
#include "engine/render/png_file.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "engine/scene/transform.h"
#include "engine/setup/screen_size.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/interface_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "support/display_fixture.h"
#include "support/temp_folder.h"

namespace {

using engine::Rgba;
using engine::Vec2;
using engine::Vec3;
using test::Near;
using test::Rgb;

constexpr int WIDTH = 270;
constexpr int HEIGHT = 480;
const Rgb SKY{140, 191, 235};  // the backend's default sky colour in 8 bits

// Hands the render system a fixed list of particles, so their drawing can be tested without a
// simulation. It registers itself as a source when enabled and withdraws when disabled; the
// RenderSystem module must already be in the driver, as the result of Find is used unchecked.
class FakeParticles final : public engine::Component, public engine::ParticleDrawSource {
 public:
  std::vector<engine::DrawnParticle> particles;
  void AppendParticles(std::vector<engine::DrawnParticle>& out) const override {
    // Adds to the end and leaves what is already in the list, which may come from another source.
    out.insert(out.end(), particles.begin(), particles.end());
  }
  void OnEnable() override { GetServices().Find<engine::RenderSystem>()->AddParticleSource(*this); }
  void OnDisable() override { GetServices().Find<engine::RenderSystem>()->RemoveParticleSource(*this); }
};

// A camera ten units in front of the origin looking at it along +z, a light shining the same
// way (so faces towards the camera are fully lit), and an interface canvas.
class RenderTest : public test::DisplayTest {
 protected:
  void SetUp() override { Open(WIDTH, HEIGHT); }

  // Kept apart from SetUp so that a derived fixture can choose another window size. The order
  // matters: the backend needs the window's GL context, and the modules must exist before the
  // screen size is applied to their services.
  void Open(int width, int height) {
    OpenWindow(width, height);
    if (!window) return;
    std::string error;
    std::unique_ptr<engine::GlRenderBackend> backend = engine::GlRenderBackend::Create(settings, &error);
    ASSERT_TRUE(backend) << error;
    driver = std::make_unique<engine::FrameDriver>();
    driver->AddModule<engine::CameraSystem>();
    driver->AddModule<engine::RenderSystem>(std::move(backend));
    ui = &driver->AddModule<engine::InterfaceSystem>();
    // Takes the letterbox, not the whole window, so the camera and the interface work in the size
    // of the game area.
    engine::ApplyScreenSize(driver->GetServices(), window->GetLetterbox());

    engine::GameObject& cameraObject = Scene().CreateObject("Main Camera");
    cameraObject.SetTag(engine::Camera::MAIN_CAMERA_TAG);
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    camera = &cameraObject.AddComponent<engine::Camera>();
    engine::GameObject& light = Scene().CreateObject("Light");
    // The tag is what marks this object as the main light; its rotation gives the direction, and
    // unrotated it shines along +z.
    light.SetTag(engine::GlRenderBackend::MAIN_LIGHT_TAG);

    engine::GameObject& canvasObject = Scene().CreateObject("Canvas");
    canvasObject.AddComponent<engine::Canvas>();
    canvasObject.AddComponent<engine::RectTransform>();
    canvas = &canvasObject.GetTransform();
  }

  engine::Scene& Scene() { return driver->GetScene(); }

  engine::MeshRenderer& AddMesh(engine::MeshKind kind, Vec3 position, Vec3 scale, Rgba color) {
    engine::GameObject& o = Scene().CreateObject("mesh");
    o.GetTransform().SetPosition(position);
    o.GetTransform().SetLocalScale(scale);
    auto& mesh = o.AddComponent<engine::MeshRenderer>();
    mesh.mesh = kind;
    mesh.color = color;
    return mesh;
  }

  // A rectangle anchored at the canvas's bottom-left, `position` to its own bottom-left.
  engine::RectTransform& AddRect(Vec2 position, Vec2 size) {
    engine::GameObject& o = Scene().CreateObject("rect", canvas);
    auto& rect = o.AddComponent<engine::RectTransform>();
    // With both anchors on one point the rectangle does not stretch with its parent, so sizeDelta
    // is its full size.
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
    rect.sizeDelta = size;
    rect.SetAnchoredPosition(position);
    return rect;
  }

  // At sees the picture of the latest ReadBack, so a test that compares two frames keeps the Rgb
  // values of the first before calling this again.
  void Frame() {
    driver->Step(1.0f / 60.0f);
    ReadBack();
  }

  // Large white letters in a box at (10, 100), 250 × 120.
  void AddWhiteLabel(const std::string& text) {
    engine::Text& label = AddRect({10, 100}, {250, 120}).GetGameObject().AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = 100;
    label.color = {1, 1, 1, 1};
    label.alignment = engine::TextAnchor::MiddleCenter;
  }

  // What AddWhiteLabel's box shows once drawn: letters, not a blank or a solid box.
  void ExpectWhiteLettersOnSky() {
    // Every second pixel each way gives 60 × 125 = 7500 samples. Blended pixels at the edges of
    // the strokes count as neither white nor sky, so the two limits below leave room for them.
    int white = 0;
    int other = 0;
    for (int y = 100; y < 220; y += 2) {
      for (int x = 10; x < 260; x += 2) {
        Rgb c = At(x, y);
        if (c.r > 230 && c.g > 230 && c.b > 230) ++white;
        else if (Near(c, SKY)) ++other;
      }
    }
    EXPECT_GT(white, 200);   // the letters' strokes
    EXPECT_GT(other, 1000);  // and the sky between them
    EXPECT_TRUE(Near(At(15, 105), SKY));  // the corner of the box holds no letter
  }

  // Read when Open creates the backend; later changes to it here come too late for that backend.
  engine::GlRenderSettings settings;
  // Owns the scene and the modules, so the three pointers below are good only while it lives.
  std::unique_ptr<engine::FrameDriver> driver;
  engine::InterfaceSystem* ui = nullptr;
  engine::Camera* camera = nullptr;
  engine::Transform* canvas = nullptr;
};

TEST_F(RenderTest, ABoxShowsInItsColourOverTheSkyWithTheInterfaceOnTop) {
  if (!window) return;
  // Starts after the setup, so it holds only what is logged from here on.
  engine::LogCapture log;
  AddMesh(engine::MeshKind::Box, {0, 0, 0}, {3, 3, 3}, {1, 0, 0, 1});
  engine::Image& image = AddRect({10, 10}, {60, 60}).GetGameObject().AddComponent<engine::Image>();
  image.color = {0, 1, 0, 1};
  Frame();

  EXPECT_TRUE(Near(At(WIDTH / 2, HEIGHT / 2), {255, 0, 0}));  // the lit face of the box
  EXPECT_TRUE(Near(At(WIDTH / 2, HEIGHT - 20), SKY));           // above it: sky
  EXPECT_TRUE(Near(At(40, 40), {0, 255, 0}));                   // the image, over the scene
  EXPECT_TRUE(Near(At(90, 40), SKY));                           // right of the image
  EXPECT_FALSE(log.Contains("GL error"));
  // The cast is unchecked and holds because Open gave the render system a GlRenderBackend.
  EXPECT_EQ(static_cast<engine::GlRenderBackend&>(driver->GetServices().Find<engine::RenderSystem>()->Backend()).Frames(), 1);
}

TEST_F(RenderTest, LightingFollowsTheMainLightAndTheMaterial) {
  if (!window) return;
  // Mid grey leaves room below full white, so a change in the light shows in the pixel.
  engine::MeshRenderer& box = AddMesh(engine::MeshKind::Box, {0, 0, 0}, {3, 3, 3}, {0.5f, 0.5f, 0.5f, 1});
  Frame();
  Rgb lit = At(WIDTH / 2, HEIGHT / 2);
  // Turn the light to shine from behind the box: the face towards the camera gets ambient only.
  Scene().FindWithTag(engine::GlRenderBackend::MAIN_LIGHT_TAG)->GetTransform().SetEulerAngles({0, 180, 0});
  Frame();
  Rgb dark = At(WIDTH / 2, HEIGHT / 2);
  EXPECT_LT(dark.r, lit.r - 60);
  // Unlit draws the flat colour whatever the light, times the renderer's tint.
  engine::Material& material = box.GetMaterial();
  material.shader = "Unlit";
  material.color = {0, 0, 1, 1};
  box.color = {1, 1, 0.5f, 1};
  Frame();
  // Material times tint: blue 1 × 0.5 = 0.5, which is about 128 of 255, while red and green are 0
  // × 1 = 0. The light still shines from behind, so any shading would darken this.
  EXPECT_TRUE(Near(At(WIDTH / 2, HEIGHT / 2), {0, 0, 128}, 3));
}

TEST_F(RenderTest, ThePlaneIsOneSidedAndCulledFromBelow) {
  if (!window) return;
  AddMesh(engine::MeshKind::Plane, {0, 0, 0}, {1, 1, 1}, {0.2f, 0.6f, 0.2f, 1});
  camera->GetTransform().SetPositionAndRotation({0, 8, 0}, engine::Quat::Euler(90, 0, 0));  // looking down
  Frame();
  Rgb above = At(WIDTH / 2, HEIGHT / 2);
  // The light runs along the plane here, so its exact shade is not asked for. At full strength
  // green leads red by (0.6 - 0.2) × 255 = 102, and the limit of 40 still holds at less than half
  // of that.
  EXPECT_GT(above.g, above.r + 40);
  EXPECT_FALSE(Near(above, SKY));
  camera->GetTransform().SetPositionAndRotation({0, -8, 0}, engine::Quat::Euler(-90, 0, 0));  // looking up
  Frame();
  EXPECT_TRUE(Near(At(WIDTH / 2, HEIGHT / 2), SKY));
}

TEST_F(RenderTest, AMirroredShapeStillShowsItsOutside) {
  if (!window) return;
  // An odd number of negative scales reverses the winding of the triangles. Culling that ignored
  // this would drop the near face and show the inside of the far one.
  AddMesh(engine::MeshKind::Box, {0, 0, 0}, {-3, 3, 3}, {1, 0, 0, 1});  // a negative scale
  Frame();
  EXPECT_TRUE(Near(At(WIDTH / 2, HEIGHT / 2), {255, 0, 0}));  // its front face, lit
}

TEST_F(RenderTest, SpritesLinesAndParticlesDrawInTheWorld) {
  if (!window) return;
  engine::GameObject& spriteObject = Scene().CreateObject("sprite");
  spriteObject.GetTransform().SetPosition({-2, 3, 0});
  auto& spriteRenderer = spriteObject.AddComponent<engine::SpriteRenderer>();
  engine::Sprite square;  // generated: no image file
  square.size = {200, 200};
  // The renderer is given a pointer, so the sprite has to outlive the frames drawn in this test.
  spriteRenderer.sprite = &square;
  spriteRenderer.color = {1, 1, 0, 1};

  engine::GameObject& lineObject = Scene().CreateObject("line");
  auto& line = lineObject.AddComponent<engine::LineRenderer>();
  line.positions = {{-3, -1, 0}, {3, -1, 0}};
  line.startWidth = line.endWidth = 0.6f;
  line.startColor = {1, 0, 1, 1};
  line.endColor = {0, 0, 1, 1};

  auto& particles = Scene().CreateObject("particles").AddComponent<FakeParticles>();
  particles.particles.push_back({{2, -4, 0}, {0, 1, 1, 1}, 1.5f});
  Frame();

  // Finds the pixel through the camera itself, so the checks follow its view instead of fixed
  // numbers.
  auto project = [&](Vec3 p) {
    Vec3 s = camera->WorldToScreenPoint(p);
    return std::pair<int, int>{static_cast<int>(s.x), static_cast<int>(s.y)};
  };
  auto [sx, sy] = project({-2, 3, 0});
  EXPECT_TRUE(Near(At(sx, sy), {255, 255, 0}));
  // Samples lie 0.2 units in from the ends, clear of the edge. That is 1/30 of the line's 6 units,
  // so red should have dropped only to about 246 here and be about 8 at the other end.
  auto [lx0, ly0] = project({-2.8f, -1, 0});
  auto [lx1, ly1] = project({2.8f, -1, 0});
  Rgb start = At(lx0, ly0);
  Rgb end = At(lx1, ly1);
  EXPECT_GT(start.r, 200);  // magenta at the start, running to blue
  EXPECT_LT(end.r, 60);
  EXPECT_GT(end.b, 200);
  auto [px, py] = project({2, -4, 0});
  EXPECT_TRUE(Near(At(px, py), {0, 255, 255}));

  // Switching the object off should lead to OnDisable, which withdraws the source, so the same
  // pixel returns to sky.
  particles.GetGameObject().SetActive(false);
  Frame();
  EXPECT_TRUE(Near(At(px, py), SKY));
}

TEST_F(RenderTest, ImagesFillFromTheLeftAndTextDrawsInItsColour) {
  if (!window) return;
  engine::Image& bar = AddRect({20, 400}, {200, 40}).GetGameObject().AddComponent<engine::Image>();
  bar.color = {0, 0, 1, 1};
  // The bar spans x from 20 to 220, so half of it ends at 120: the sample at 60 lies in the filled
  // part and the one at 180 beyond it.
  bar.SetFillAmount(0.5f);
  AddWhiteLabel("WIN");
  Frame();

  EXPECT_TRUE(Near(At(60, 420), {0, 0, 255}));  // the filled half
  EXPECT_TRUE(Near(At(180, 420), SKY));         // the empty half
  ExpectWhiteLettersOnSky();
}

TEST_F(RenderTest, WorldTextDrawsCentredOnItsObjectInItsPlaneAndColour) {
  if (!window) return;
  engine::GameObject& sign = Scene().CreateObject("sign");
  sign.GetTransform().SetPosition({1, 0, 0});
  auto& text = sign.AddComponent<engine::TextRenderer>();
  text.text = "WIN";
  text.fontSize = 3.0f;
  text.color = {1, 0, 0, 1};
  Frame();

  auto project = [&](Vec3 p) {
    Vec3 s = camera->WorldToScreenPoint(p);
    return std::pair<int, int>{static_cast<int>(s.x), static_cast<int>(s.y)};
  };
  // The box is 5.4 units wide, 1.8 for each of the three glyphs at font size 3, and is centred on
  // the sign at x = 1. Text centred on the world's origin instead would leave red pixels outside
  // it.
  auto [x0, y0] = project({1 - 2.7f, -1.5f, 0});  // the line's box: three glyphs a line high
  auto [x1, y1] = project({1 + 2.7f, 1.5f, 0});
  int inside = 0;
  int outside = 0;
  for (int y = 0; y < HEIGHT; y += 2) {
    for (int x = 0; x < WIDTH; x += 2) {
      Rgb c = At(x, y);
      // Only strong red counts as a letter. The sky has too little red (140), and so do edge
      // pixels blended mostly with sky, so they fall in neither count.
      if (c.r < 200 || c.g > 60) continue;
      (x >= x0 && x <= x1 && y >= y0 && y <= y1 ? inside : outside) += 1;
    }
  }
  EXPECT_GT(inside, 300);  // the letters' strokes
  EXPECT_EQ(outside, 0);
  EXPECT_TRUE(Near(At((x0 + x1) / 2, y1 + 20), SKY));  // above the line: sky

  // An empty text must draw nothing, not keep the letters of the frame before.
  text.text.clear();
  Frame();
  EXPECT_TRUE(Near(At((x0 + x1) / 2 - 60, (y0 + y1) / 2), SKY));
}

TEST_F(RenderTest, TheCameraIsWhereItsBrainPutsIt) {
  if (!window) return;
  // Far to the side of the main camera, which stands at x = 0, so the sphere reaches the centre of
  // the picture only if the brain moves the camera to the shot.
  AddMesh(engine::MeshKind::Sphere, {20, 0, 0}, {4, 4, 4}, {1, 0.5f, 0, 1});
  camera->GetGameObject().AddComponent<engine::CameraBrain>();
  engine::GameObject& shot = Scene().CreateObject("shot");
  shot.GetTransform().SetPosition({20, 0, -10});  // in front of the sphere, looking along +z
  shot.AddComponent<engine::VirtualCamera>();
  Frame();
  Rgb centre = At(WIDTH / 2, HEIGHT / 2);
  EXPECT_GT(centre.r, 200);
  // The sky's blue is 235, so this rules out a bright but empty view.
  EXPECT_LT(centre.b, 60);
}

TEST_F(RenderTest, ScreenshotsAreTheGameAreaTheRightWayUp) {
  if (!window) return;
  // The canvas counts y from the bottom, so a square starting at HEIGHT - 40 touches the top edge.
  engine::Image& corner = AddRect({0, HEIGHT - 40}, {40, 40}).GetGameObject().AddComponent<engine::Image>();
  corner.color = {1, 0, 0, 1};
  // Steps without ReadBack, because SaveScreenshot takes its own picture from the window.
  driver->Step(1.0f / 60.0f);
  test::TempFolder dir;
  std::string error;
  ASSERT_TRUE(window->SaveScreenshot(dir / "shot.png", &error)) << error;
  engine::RgbaImage image;
  ASSERT_TRUE(engine::LoadImageFile(dir / "shot.png", image, &error)) << error;
  ASSERT_EQ(image.width, WIDTH);
  ASSERT_EQ(image.height, HEIGHT);
  auto pixel = [&](int x, int yFromTop) {
    // Rows in the file run from the top, four bytes a pixel: (20, 20) starts at (20 × 270 + 20) ×
    // 4 = 21680.
    const uint8_t* p = &image.pixels[static_cast<std::size_t>((yFromTop * image.width + x) * 4)];
    return Rgb{p[0], p[1], p[2]};
  };
  EXPECT_TRUE(Near(pixel(20, 20), {255, 0, 0}));  // top-left in the file as on screen
  EXPECT_TRUE(Near(pixel(20, HEIGHT - 20), SKY));
  EXPECT_EQ(image.pixels[3], 255);  // opaque
  // A folder that does not exist makes the save fail, and the message has to name the path.
  EXPECT_FALSE(window->SaveScreenshot(dir / "missing-folder" / "shot.png", &error));
  EXPECT_NE(error.find("missing-folder"), std::string::npos);
}

// A data folder with a 2 × 2 picture: red on top, blue below.
class SpriteImageTest : public RenderTest {
 protected:
  // The picture and the folder setting must be in place before the base setup, which hands the
  // settings to the backend.
  void SetUp() override {
    const std::vector<uint8_t> rows = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    std::string error;
    ASSERT_TRUE(engine::WritePng(folder / "pic.png", 2, 2, rows, false, &error)) << error;
    settings.dataFolder = folder.Path();
    RenderTest::SetUp();
  }
  test::TempFolder folder;
};

TEST_F(SpriteImageTest, SpritesShowTheirImageFileUprightAndTheirShapeWhenItCannotBeRead) {
  if (!window) return;
  engine::LogCapture log;
  engine::Sprite picture;
  picture.image = "pic.png";
  engine::Sprite missing;
  missing.image = "missing.png";
  missing.SetName("missing");
  engine::Image& shown = AddRect({20, 200}, {100, 200}).GetGameObject().AddComponent<engine::Image>();
  shown.sprite = &picture;
  engine::Image& fallback = AddRect({150, 200}, {100, 200}).GetGameObject().AddComponent<engine::Image>();
  fallback.sprite = &missing;
  fallback.color = {0, 1, 0, 1};
  Frame();
  // The image covers y from 200 to 400 and each picture row takes half, so 350 falls in the upper,
  // red row and 250 in the lower, blue one.
  EXPECT_TRUE(Near(At(70, 350), {255, 0, 0}));  // the picture's top row, at the top
  EXPECT_TRUE(Near(At(70, 250), {0, 0, 255}));
  EXPECT_TRUE(Near(At(200, 300), {0, 255, 0}));  // a plain square in the image's colour
  EXPECT_EQ(log.CountContaining("Render: sprite \"missing\" drawn as its shape"), 1);
  // A second frame with the same missing file, to show that the warning is not repeated for each
  // frame.
  Frame();
  EXPECT_EQ(log.CountContaining("Render: sprite \"missing\""), 1);  // warned once
}

// An atlas baked ahead with three letters, named in the settings beside a font file that is
// not there: the backend reads the atlas and bakes nothing.
class BakedAtlasRenderTest : public RenderTest {
 protected:
  void SetUp() override {
    engine::FontAtlas atlas;
    std::string error;
    // These are just the letters of the label the test draws; a character left out would show as
    // "?".
    ASSERT_TRUE(atlas.Bake(engine::FontAtlas::DEFAULT_FONT, {U'W', U'I', U'N'}, &error)) << error;
    ASSERT_TRUE(atlas.SaveBaked(folder / "game.fontatlas", &error)) << error;
    settings.fontFile = folder / "no-font.ttf";
    settings.bakedFontFile = folder / "game.fontatlas";
    // Comes last because the backend is created in it, from the settings filled in above.
    RenderTest::SetUp();
  }
  test::TempFolder folder;
};

TEST_F(BakedAtlasRenderTest, TextDrawsFromTheBakedAtlasWithoutTheFont) {
  if (!window) return;
  engine::LogCapture log;
  AddWhiteLabel("WIN");
  Frame();
  ExpectWhiteLettersOnSky();
  // The font file named in the settings does not exist, so drawn letters and no such message show
  // that the atlas was enough.
  EXPECT_EQ(log.CountContaining("text is not drawn"), 0);
}

// Names a baked atlas that is not on disk. The backend must still be created, as the base setup
// asserts, and go on without text.
class MissingBakedAtlasRenderTest : public RenderTest {
 protected:
  void SetUp() override {
    settings.bakedFontFile = folder / "missing.fontatlas";
    RenderTest::SetUp();
  }
  test::TempFolder folder;
};

TEST_F(MissingBakedAtlasRenderTest, DrawsNoTextAndSaysSo) {
  if (!window) return;
  engine::LogCapture log;
  AddWhiteLabel("WIN");
  Frame();
  // The capture began after the backend was created, so this message has to come while the frame
  // is drawn.
  EXPECT_EQ(log.CountContaining("Render: text is not drawn"), 1);
  // The middle of the label's box, (10 + 125, 100 + 60), where the "I" would stand.
  EXPECT_TRUE(Near(At(135, 160), SKY));
}

class LetterboxRenderTest : public RenderTest {
 protected:
  void SetUp() override { Open(400, 480); }  // wider than 9:16
};

TEST_F(LetterboxRenderTest, TheGameKeeps9By16BetweenBlackBars) {
  if (!window) return;
  AddMesh(engine::MeshKind::Box, {0, 0, 0}, {3, 3, 3}, {1, 0, 0, 1});
  driver->Step(1.0f / 60.0f);
  const engine::Letterbox& box = window->GetLetterbox();
  // The height of 480 allows a width of 480 × 9 / 16 = 270, and the remaining 130 pixels are split
  // into two bars of 65.
  ASSERT_EQ(box.width, 270);
  ASSERT_EQ(box.x, 65);
  EXPECT_EQ(ui->ScreenSize(), Vec2(270, 480));
  EXPECT_EQ(camera->pixelWidth, 270);
  // The whole window, bars included.
  std::vector<uint8_t> all(400 * 480 * 4);
  // Read directly because ReadBack covers only the game area. Here x counts from the window's left
  // edge, so the game starts at 65.
  glReadPixels(0, 0, 400, 480, GL_RGBA, GL_UNSIGNED_BYTE, all.data());
  auto at = [&](int x, int y) {
    const uint8_t* p = &all[static_cast<std::size_t>((y * 400 + x) * 4)];
    return Rgb{p[0], p[1], p[2]};
  };
  // The bars cover x below 65 and from 335 up. They are checked with no tolerance, so nothing of
  // the scene may spill into them.
  EXPECT_TRUE(Near(at(20, 240), {0, 0, 0}, 0));
  EXPECT_TRUE(Near(at(380, 240), {0, 0, 0}, 0));
  EXPECT_TRUE(Near(at(200, 240), {255, 0, 0}));
  EXPECT_TRUE(Near(at(75, 470), SKY));
  ReadBack();
  EXPECT_EQ(pixels.size(), static_cast<std::size_t>(270 * 480 * 4));
  // The same box as at x = 200 above, now counted from the game's own left edge: 200 - 65 = 135.
  EXPECT_TRUE(Near(At(135, 240), {255, 0, 0}));
}

}  // namespace
