/*
 * Draws small scenes with the software renderer and reads single pixels, or counts of changed
 * pixels, back from its frame. The fixture builds a runtime, a camera over a known background and
 * a unit of helpers that add quads, canvases, elements and textures. A test sets up its scene,
 * calls Draw and then looks at the frame, finding world points through the camera's own
 * projection. As Draw skips a scene that looks the same as last time, several tests change one
 * thing between two calls and check both its answer and the picture.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/services/Resources.h"
#include "platform/ui/Render.h"
#include "platform/ui/Ui.h"

namespace {

using engine::Color;
using engine::Point2;
using engine::Point3;

constexpr std::uint32_t kBackground = 0xFF201008U;  // opaque (8, 16, 32)
// Pixels hold red in the lowest byte, then green, blue and, on top, alpha.
constexpr std::uint32_t kRed = 0xFF0000FFU;
constexpr std::uint32_t kBlue = 0xFFFF0000U;

// The three helpers unpack one channel each: kBackground, 0xFF201008, gives 0x08 = 8, 0x10 = 16
// and 0x20 = 32.
std::uint32_t Red(std::uint32_t p) { return p & 0xFFU; }
std::uint32_t Green(std::uint32_t p) { return (p >> 8U) & 0xFFU; }
std::uint32_t Blue(std::uint32_t p) { return (p >> 16U) & 0xFFU; }

// A camera at z = -10 looking along +z, a background of a known colour, and helpers to add
// quads and interface elements.
class RendererTest : public ::testing::Test {
 protected:
  // The order of these members matters: the scene reference and the renderer are both initialised
  // from the runtime, and, being declared later, the renderer is destroyed before it.
  engine::Runtime runtime{{}};
  engine::Scene& scene = runtime.scene();
  engine::SoftwareRenderer renderer{*runtime.svc().resources};
  engine::Camera* camera = nullptr;
  std::shared_ptr<engine::Mesh> quad = std::make_shared<engine::Mesh>();
  // Held by pointer, so that a material's address stays the same when the vector grows; the mesh
  // renderers are given those addresses.
  std::vector<std::unique_ptr<engine::Material>> materials;

  void SetUp() override {
    engine::SceneObject& cam = scene.CreateObject("camera");
    cam.transform().setLocalPosition({0, 0, -10});
    camera = &cam.AddComponent<engine::Camera>();
    // Whole multiples of 1 / 255, so the colour lands exactly on kBackground and tests can compare
    // for equality.
    camera->background = {8.0F / 255.0F, 16.0F / 255.0F, 32.0F / 255.0F, 1.0F};
    scene.setMainCamera(camera);
    scene.FinishBuild(cam);
    // A square from -1 to 1 in x and y, split along the diagonal from bottom left to top right.
    // Its v runs upwards, so v = 1 is the top edge.
    quad->vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    quad->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    quad->triangles = {0, 1, 2, 0, 2, 3};
  }

  engine::Material& NewMaterial(const char* shader) {
    materials.push_back(std::make_unique<engine::Material>(engine::Shader::Find(shader)));
    return *materials.back();
  }

  // The quad's mesh is shared and its material must outlive the drawing. The returned component
  // lets a test set the overlay flag or move, scale and turn the object after it is built.
  engine::MeshRenderer& AddQuad(Point3 at, engine::Material& mat) {
    engine::SceneObject& obj = scene.CreateObject("quad");
    obj.transform().setLocalPosition(at);
    auto& r = obj.AddComponent<engine::MeshRenderer>();
    r.sharedMesh = quad;
    r.setSharedMaterial(&mat);
    scene.FinishBuild(obj);
    return r;
  }

  engine::SceneObject& AddCanvas() {
    engine::SceneObject& root = scene.CreateUiObject("canvas", nullptr);
    root.AddComponent<engine::Canvas>();
    return root;
  }

  // A centred 200 x 100 element: pixels x 220..419, y 518..617.
  engine::SceneObject& AddElement(engine::SceneObject& parent) {
    // Centred on the 640 x 1136 canvas: (640 - 200) / 2 = 220 is the first column and (1136 - 100)
    // / 2 = 518 the first row.
    engine::SceneObject& obj = scene.CreateUiObject("element", &parent.transform());
    obj.transform().setSizeDelta({200, 100});
    return obj;
  }

  // Texels come row by row from the top, w * h of them. The resources take ownership, so the
  // returned pointer is not the caller's to delete.
  const engine::Texture* MakeTexture(int w, int h, std::initializer_list<std::uint32_t> rows) {
    auto tex = std::make_unique<engine::Texture>();
    tex->width = w;
    tex->height = h;
    tex->pixels.assign(rows.begin(), rows.end());
    return runtime.svc().resources->Add(std::move(tex));
  }

  // Row 0 is the top of the frame. The index is not checked, so x and y must lie inside the 640 x
  // 1136 picture.
  [[nodiscard]] std::uint32_t At(int x, int y) const {
    const auto& f = renderer.frame();
    return f.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(f.width) +
                    static_cast<std::size_t>(x)];
  }
  // The cast drops the fraction, which gives the pixel that contains the point: 320.7 reads column
  // 320.
  [[nodiscard]] std::uint32_t At(Point2 p) const {
    return At(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  [[nodiscard]] Point2 Project(Point3 world) const {
    const Point3 c = camera->WorldToCanvas(world);
    return {c.x, c.y};
  }
  // Counts in x0 .. x1 - 1 and y0 .. y1 - 1. The comparison is exact, so even a faintly tinted
  // pixel counts.
  [[nodiscard]] int CountNotBackground(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        n += At(x, y) != kBackground ? 1 : 0;
      }
    }
    return n;
  }
};

TEST_F(RendererTest, ColouredQuadLandsWhereTheCameraProjectsIt) {
  auto& mat = NewMaterial("Unlit/Color");
  mat.SetColor("_Color", {1, 0, 0, 1});
  AddQuad({0, 0, 0}, mat);
  renderer.Draw(scene);

  // Canvas y runs downwards, so the corner with the greatest world y has the smallest canvas y.
  const Point2 lo = Project({-1, 1, 0});  // top left on the canvas
  const Point2 hi = Project({1, -1, 0});
  EXPECT_EQ(At(Project({0, 0, 0})), kRed);
  // The probes stand 1.5 pixels inside and outside the edges, so rounding at an edge cannot decide
  // the result, while a quad two pixels off would fail.
  EXPECT_EQ(At(lo + Point2{1.5F, 1.5F}), kRed);
  EXPECT_EQ(At(hi - Point2{1.5F, 1.5F}), kRed);
  EXPECT_EQ(At(lo - Point2{1.5F, 0.0F}), kBackground);
  EXPECT_EQ(At(hi + Point2{1.5F, 0.0F}), kBackground);
  EXPECT_EQ(At(Point2{320.0F, lo.y - 1.5F}), kBackground);
  EXPECT_EQ(At(Point2{320.0F, hi.y + 1.5F}), kBackground);
  EXPECT_EQ(At(5, 5), kBackground);
}

TEST_F(RendererTest, NearerQuadCoversFartherOneWhicheverIsDrawnFirst) {
  for (const bool nearFirst : {false, true}) {
    // Takes the last round's quads out of the scene's list, so that each round draws its own two
    // alone.
    scene.meshRenderers.clear();
    auto& red = NewMaterial("Unlit/Color");
    red.SetColor("_Color", {1, 0, 0, 1});
    auto& blue = NewMaterial("Unlit/Color");
    blue.SetColor("_Color", {0, 0, 1, 1});
    if (nearFirst) {
      AddQuad({0.5F, 0, -1}, blue);
      AddQuad({0, 0, 0}, red);
    } else {
      AddQuad({0, 0, 0}, red);
      AddQuad({0.5F, 0, -1}, blue);
    }
    renderer.Draw(scene);
    // The camera stands at z = -10, so the blue quad at z = -1 is the nearer one. It spans x -0.5
    // .. 1.5 and the red one -1 .. 1: both cover 0.2, but only red covers -0.8.
    EXPECT_EQ(At(Project({0.2F, 0, 0})), kBlue) << "near first " << nearFirst;
    EXPECT_EQ(At(Project({-0.8F, 0, 0})), kRed) << "near first " << nearFirst;
  }
}

TEST_F(RendererTest, AnOverlayIsDrawnOverNearerPieces) {
  auto& red = NewMaterial("Unlit/Color");
  red.SetColor("_Color", {1, 0, 0, 1});
  auto& blue = NewMaterial("Unlit/Color");
  blue.SetColor("_Color", {0, 0, 1, 1});
  AddQuad({0, 0, 5}, red).overlay = true;  // far behind the blue one
  AddQuad({0, 0, 0}, blue);
  renderer.Draw(scene);
  EXPECT_EQ(At(Project({0, 0, 0})), kRed);
}

TEST_F(RendererTest, TextureIsSampledWithVUpAndTimesTheColour) {
  // Row 0 (top): red, green; row 1: blue, white.
  const engine::Texture* tex =
      MakeTexture(2, 2, {0xFF0000FFU, 0xFF00FF00U, 0xFFFF0000U, 0xFFFFFFFFU});
  auto& mat = NewMaterial("Unlit/Texture");
  mat.SetTexture("_MainTex", tex);
  // An alpha of one half lets the background through, so the test covers the tint and the blending
  // together: red over the background's 8 gives about 127 + 4 = 131.
  mat.SetColor("_Color", {1, 1, 1, 0.5F});
  AddQuad({0, 0, 0}, mat);
  renderer.Draw(scene);
  // Near the corners the sample lies beyond the texel centres, which are at -0.5 and 0.5, so
  // filtering mixes no neighbouring colour in. Top left must show row 0, as v points up.
  const std::uint32_t topLeft = At(Project({-0.9F, 0.9F, 0}));
  const std::uint32_t bottomRight = At(Project({0.9F, -0.9F, 0}));
  // Half of red over the background.
  EXPECT_NEAR(Red(topLeft), 255 / 2 + 8 / 2, 3);
  EXPECT_NEAR(Green(topLeft), 16 / 2, 3);
  EXPECT_NEAR(Blue(topLeft), 32 / 2, 3);
  EXPECT_NEAR(Red(bottomRight), 255 / 2 + 8 / 2, 3);
  EXPECT_NEAR(Green(bottomRight), 255 / 2 + 16 / 2, 3);
  EXPECT_NEAR(Blue(bottomRight), 255 / 2 + 32 / 2, 3);
}

TEST_F(RendererTest, SelectedFaceIsClearlyBrighterAndWarmer) {
  const engine::Texture* tex =
      MakeTexture(4, 4,
                  {0xFF806040U, 0xFF806040U, 0xFF806040U, 0xFF806040U, 0xFF806040U, 0xFF806040U,
                   0xFF806040U, 0xFF806040U, 0xFF806040U, 0xFF806040U, 0xFF806040U, 0xFF806040U,
                   0xFF806040U, 0xFF806040U, 0xFF806040U, 0xFF806040U});
  auto& rest = NewMaterial("Unlit/TesselShader");
  rest.SetTexture("_MainTex", tex);
  auto& selected = NewMaterial("Unlit/TesselShader");
  selected.SetTexture("_MainTex", tex);
  selected.SetFloat("_Value", 0.5F);
  // Both quads carry the same even texture, so a difference between them can come from the
  // highlight alone.
  AddQuad({-1.2F, 0, 0}, rest);
  AddQuad({1.2F, 0, 0}, selected);
  renderer.Draw(scene);
  const std::uint32_t plain = At(Project({-1.2F, 0, 0}));
  const std::uint32_t lit = At(Project({1.2F, 0, 0}));
  const std::uint32_t rim = At(Project({1.2F + 0.95F, 0, 0}));
  EXPECT_EQ(plain, 0xFF806040U);
  // The texel is red 64, green 96, blue 128, a sum of 288, so the lit face must exceed 438. Its
  // red minus blue is -64 at rest and must rise above -24.
  EXPECT_GT(Red(lit) + Green(lit) + Blue(lit), Red(plain) + Green(plain) + Blue(plain) + 150);
  const auto warmth = [](std::uint32_t p) {
    return static_cast<int>(Red(p)) - static_cast<int>(Blue(p));
  };
  // The subtraction is done on signed values, since blue exceeds red in the plain face and
  // unsigned numbers would wrap.
  EXPECT_GT(warmth(lit), warmth(plain) + 40);
  EXPECT_NE(rim, lit);  // the border stands out too
}

// The renderer knows shaders only by their description: a shader registered with a green
// highlight on "_Glow" draws that, and a new look for the same name shows on its materials.
TEST_F(RendererTest, ARegisteredShaderIsDrawnFromItsDescription) {
  const engine::Texture* tex = MakeTexture(1, 1, {0xFF000000U});
  engine::ShaderLook look;
  look.texture = true;
  look.highlighted = true;
  look.highlight.parameter = "_Glow";
  look.highlight.glow = {0, 1, 0, 1};
  look.highlight.rim = {0, 1, 0, 1};
  const engine::Shader& shader = engine::Shader::Register("Test/Glow", look);
  EXPECT_EQ(engine::Shader::Find("Test/Glow"), &shader);
  auto& glowing = NewMaterial("Test/Glow");
  glowing.SetTexture("_MainTex", tex);
  glowing.SetFloat("_Glow", 1.0F);
  AddQuad({0, 0, 0}, glowing);
  renderer.Draw(scene);
  // The texel is black and the glow pure green at full strength, so the pixel shows the highlight
  // and nothing else.
  EXPECT_EQ(At(Project({0, 0, 0})), 0xFF00FF00U);
  look.highlighted = false;
  // Registering a name again keeps the same Shader object, so materials that point to it take the
  // new look. The next Draw has to notice this although no material, object or texture changed.
  EXPECT_EQ(&engine::Shader::Register("Test/Glow", look), &shader);
  renderer.Draw(scene);
  EXPECT_EQ(At(Project({0, 0, 0})), 0xFF000000U);
}

TEST_F(RendererTest, SeeThroughTexelsOfAFaceBlendOverWhatLiesBehind) {
  // Left column half-transparent white, right column opaque blue; a red quad behind it.
  const engine::Texture* tex = MakeTexture(2, 1, {0x80FFFFFFU, 0xFFFF0000U});
  auto& face = NewMaterial("Unlit/TesselShader");
  face.SetTexture("_MainTex", tex);
  auto& red = NewMaterial("Unlit/Color");
  red.SetColor("_Color", {1, 0, 0, 1});
  // Drawn in list order, the see-through texels would blend with the background instead of the red
  // quad, which comes later. The result must be the same as drawing the farther quad first.
  AddQuad({0, 0, 0}, face);  // listed first, nearer
  AddQuad({0, 0, 3}, red).transform().setLocalScale({2, 2, 1});
  renderer.Draw(scene);
  const std::uint32_t left = At(Project({-0.8F, 0, 0}));
  // White at alpha 128 / 255 over red keeps red at 255 and lifts green and blue from 0 to about
  // 128.
  EXPECT_NEAR(Red(left), 255, 2);
  EXPECT_NEAR(Green(left), 128, 3);
  EXPECT_NEAR(Blue(left), 128, 3);
  EXPECT_EQ(At(Project({0.8F, 0, 0})), kBlue);
  EXPECT_EQ(At(Project({1.5F, 0, 0})), kRed);
}

// The four flags tell whether the image shows at a point close to each corner, which fixes the
// side the fill starts from; the pixel count fixes how far it reaches.
struct FillCase {
  const char* name;
  engine::Image::Fill method;
  float amount;
  bool topLeft, topRight, bottomLeft, bottomRight;
  int pixels;  // covered exactly once each
};

TEST_F(RendererTest, ImageFillShowsOnlyItsFraction) {
  // Vertical fills from the bottom and horizontal from the left. Without a method the amount is
  // ignored, so 0.5 still shows the whole image, and an amount above one counts as one.
  const FillCase cases[] = {
      {"full", engine::Image::Fill::None, 0.5F, true, true, true, true, 200 * 100},
      {"vertical half", engine::Image::Fill::Vertical, 0.5F, false, false, true, true, 200 * 50},
      {"horizontal half", engine::Image::Fill::Horizontal, 0.5F, true, false, true, false,
       100 * 100},
      {"vertical above one", engine::Image::Fill::Vertical, 3.0F, true, true, true, true,
       200 * 100},
      {"horizontal zero", engine::Image::Fill::Horizontal, 0.0F, false, false, false, false, 0},
  };
  engine::SceneObject& canvas = AddCanvas();
  engine::SceneObject& element = AddElement(canvas);
  auto& image = element.AddComponent<engine::Image>();
  image.color = {0, 1, 0, 0.5F};  // see-through: a pixel drawn twice would show
  scene.FinishBuild(canvas);
  // Half green over the background (8, 16, 32).
  constexpr int kGreen = 128 + 16 / 2;
  for (const FillCase& c : cases) {
    image.fillMethod = c.method;
    image.fillAmount = c.amount;
    renderer.Draw(scene);
    const auto shown = [&](int x, int y) {
      // Expected is green 136, red 8 / 2 = 4 and blue 32 / 2 = 16. A pixel blended twice would
      // have green near 128 + 136 / 2 = 196 and not pass.
      const std::uint32_t p = At(x, y);
      return std::abs(static_cast<int>(Green(p)) - kGreen) <= 2 && Red(p) <= 5 &&
             std::abs(static_cast<int>(Blue(p)) - 16) <= 2;
    };
    EXPECT_EQ(shown(222, 520), c.topLeft) << c.name;
    EXPECT_EQ(shown(417, 520), c.topRight) << c.name;
    EXPECT_EQ(shown(222, 615), c.bottomLeft) << c.name;
    EXPECT_EQ(shown(417, 615), c.bottomRight) << c.name;
    int covered = 0;
    for (int y = 0; y < 1136; ++y) {
      for (int x = 0; x < 640; ++x) {
        covered += shown(x, y) ? 1 : 0;
      }
    }
    EXPECT_EQ(covered, c.pixels) << c.name;
    // Together with the count above, this shows that no pixel has a third colour: whatever differs
    // from the background has been blended exactly once.
    EXPECT_EQ(CountNotBackground(0, 0, 640, 1136), c.pixels) << c.name;
  }
}

// The element's cut edge, in pixels from its bottom or left, ends between pixel centres: the
// pixels shown are those whose centre it passes, and a move that passes none draws nothing.
TEST_F(RendererTest, AFillThatPassesNoPixelCentreLeavesTheFrameAsItWas) {
  struct Step {
    engine::Image::Fill method;
    float amount;  // edge at 100 * amount px up (vertical), 200 * amount px across
    int lines;     // rows or columns shown
    bool drawn;
  };
  // The steps depend on their order, as each is compared with the frame the one before it left.
  // Going from 0.503 to 0.5045 moves the edge from 50.3 to 50.45, short of the next centre at
  // 50.5, so 50 rows stay and nothing is drawn.
  const Step steps[] = {
      {engine::Image::Fill::Vertical, 0.3F, 30, true},
      {engine::Image::Fill::Vertical, 0.503F, 50, true},    // edge at 50.3
      {engine::Image::Fill::Vertical, 0.5045F, 50, false},  // 50.45: no centre passed
      {engine::Image::Fill::Vertical, 0.506F, 51, true},    // 50.6 passes 50.5
      {engine::Image::Fill::Horizontal, 0.4985F, 100, true},   // 99.7
      {engine::Image::Fill::Horizontal, 0.4978F, 100, false},  // 99.56
      {engine::Image::Fill::Horizontal, 0.497F, 99, true},     // 99.4 leaves 99.5
  };
  engine::SceneObject& canvas = AddCanvas();
  engine::SceneObject& element = AddElement(canvas);
  auto& image = element.AddComponent<engine::Image>();
  image.color = {0, 1, 0, 1};
  scene.FinishBuild(canvas);
  for (const Step& step : steps) {
    image.fillMethod = step.method;
    image.fillAmount = step.amount;
    renderer.Draw(scene);
    const bool vertical = step.method == engine::Image::Fill::Vertical;
    // A row of the element is 200 pixels wide and a column 100 high. The count must hold even
    // where nothing was redrawn, since the old frame stays.
    EXPECT_EQ(CountNotBackground(0, 0, 640, 1136), step.lines * (vertical ? 200 : 100))
        << step.amount;
    EXPECT_EQ(renderer.drawnPixels() > 0, step.drawn) << step.amount;
  }
}

TEST_F(RendererTest, HiddenOrDisabledImagesDrawNothing) {
  engine::SceneObject& canvas = AddCanvas();
  engine::SceneObject& group = scene.CreateUiObject("group", &canvas.transform());
  // Anchors at opposite corners and no extra size make the group fill the canvas, so the element
  // inside it stays centred.
  group.transform().rect().anchorMin = {0, 0};
  group.transform().rect().anchorMax = {1, 1};
  group.transform().setSizeDelta({0, 0});
  engine::SceneObject& element = AddElement(group);
  auto& image = element.AddComponent<engine::Image>();
  image.color = {1, 1, 1, 1};
  scene.FinishBuild(canvas);
  renderer.Draw(scene);
  // The image must show to begin with, or the zero counts below would prove nothing.
  ASSERT_GT(CountNotBackground(0, 0, 640, 1136), 0);

  struct Case {
    const char* name;
    std::function<void(bool)> hide;
  };
  const Case cases[] = {
      {"object inactive", [&](bool on) { element.SetActive(!on); }},
      {"parent inactive", [&](bool on) { group.SetActive(!on); }},
      {"component disabled", [&](bool on) { image.setEnabled(!on); }},
      {"canvas disabled", [&](bool on) { canvas.GetComponent<engine::Canvas>()->setEnabled(!on); }},
      {"fully transparent", [&](bool on) { image.color.a = on ? 0.0F : 1.0F; }},
  };
  for (const Case& c : cases) {
    c.hide(true);
    renderer.Draw(scene);
    EXPECT_EQ(CountNotBackground(0, 0, 640, 1136), 0) << c.name;
    // Each way of hiding is undone before the next, so that it is tested alone: one that had no
    // effect would leave the image in view.
    c.hide(false);
  }
}

TEST_F(RendererTest, RotatedAndScaledElementFollowsItsPlacement) {
  engine::SceneObject& canvas = AddCanvas();
  engine::SceneObject& element = AddElement(canvas);
  // 200 x 100 scaled to a 100 x 100 square, turned 45 degrees: a diamond of half-diagonal 70.
  element.transform().setLocalScale({0.5F, 1.0F, 1.0F});
  element.transform().setLocalEulerAngles({0, 0, 45});
  element.AddComponent<engine::Image>().color = {1, 1, 1, 1};
  scene.FinishBuild(canvas);
  renderer.Draw(scene);
  constexpr std::uint32_t kWhite = 0xFFFFFFFFU;
  // The half-diagonal is 50 * 1.414 = 70.7, so the tips are probed inside it at 64 and beyond it
  // at 76. The unturned corners, at 45 + 45 = 90 from the centre along both axes, lie outside the
  // diamond.
  EXPECT_EQ(At(320, 568 - 64), kWhite);
  EXPECT_EQ(At(320 + 64, 568), kWhite);
  EXPECT_EQ(At(320 - 64, 568), kWhite);
  EXPECT_EQ(At(320, 568 + 64), kWhite);
  EXPECT_EQ(At(320 + 45, 568 - 45), kBackground);  // a corner of the unturned square
  EXPECT_EQ(At(320 - 45, 568 + 45), kBackground);
  EXPECT_EQ(At(320, 568 - 76), kBackground);
}

TEST_F(RendererTest, WorldCanvasStandsInTheWorldOverTheMeshes) {
  auto& red = NewMaterial("Unlit/Color");
  red.SetColor("_Color", {1, 0, 0, 1});
  AddQuad({0, 0, -5}, red);  // nearer than the canvas, still drawn under it
  engine::SceneObject& root = scene.CreateUiObject("world", nullptr);
  root.AddComponent<engine::Canvas>().mode = engine::Canvas::Mode::World;
  root.transform().setLocalPosition({1, 0, 0});
  root.transform().setSizeDelta({2, 2});
  engine::SceneObject& element = scene.CreateUiObject("bar", &root.transform());
  element.transform().setSizeDelta({1, 1});
  element.AddComponent<engine::Image>().color = {0, 0, 1, 1};
  scene.FinishBuild(root);
  renderer.Draw(scene);
  // One canvas unit is one world unit: the image covers x 0.5 .. 1.5, y -0.5 .. 0.5.
  EXPECT_EQ(At(Project({1, 0, 0})), kBlue);
  EXPECT_EQ(At(Project({0.6F, 0.4F, 0})), kBlue);
  EXPECT_EQ(At(Project({1.4F, -0.4F, 0})), kBlue);
  // Red spans x -1 .. 1, so it shows beside the image at 0.4, and the last two probes lie outside
  // both. This relies on a projection without perspective, under which the quad's nearness does
  // not enlarge it.
  EXPECT_EQ(At(Project({0.4F, 0, 0})), kRed);
  EXPECT_EQ(At(Project({1.6F, 0, 0})), kBackground);
  EXPECT_EQ(At(Project({1.3F, 0.6F, 0})), kBackground);
}

// A frame equal to the one before is not drawn again; any change the picture shows is.
TEST_F(RendererTest, OnlyAChangedFrameIsDrawnAndItShowsTheChange) {
  auto& mat = NewMaterial("Unlit/Color");
  mat.SetColor("_Color", {1, 0, 0, 1});
  engine::MeshRenderer& quad = AddQuad({0, 0, 0}, mat);
  // The first frame has nothing to be compared with and is drawn; the second finds the same scene
  // and leaves the pixels alone.
  EXPECT_TRUE(renderer.Draw(scene));
  EXPECT_FALSE(renderer.Draw(scene));
  EXPECT_EQ(At(Project({0, 0, 0})), kRed);

  quad.transform().setLocalPosition({1.5F, 0, 0});  // moved
  EXPECT_TRUE(renderer.Draw(scene));
  // The quad now spans x 0.5 .. 2.5, so its old middle has to be cleared, not just its new place
  // painted.
  EXPECT_EQ(At(Project({0, 0, 0})), kBackground);
  EXPECT_EQ(At(Project({2, 0, 0})), kRed);
  EXPECT_FALSE(renderer.Draw(scene));

  // Only the material changes here, not the object, so the comparison of frames must take in
  // colours as well as places.
  mat.SetColor("_Color", {0, 0, 1, 1});  // new colour, same place
  EXPECT_TRUE(renderer.Draw(scene));
  EXPECT_EQ(At(Project({2, 0, 0})), kBlue);

  quad.gameObject().SetActive(false);  // hidden
  EXPECT_TRUE(renderer.Draw(scene));
  EXPECT_EQ(At(Project({2, 0, 0})), kBackground);

  quad.gameObject().SetActive(true);
  engine::SceneObject& canvas = AddCanvas();
  auto& label = AddElement(canvas).AddComponent<engine::Text>();
  label.SetText("1");
  label.fontSize = 40;
  scene.FinishBuild(canvas);
  EXPECT_TRUE(renderer.Draw(scene));
  EXPECT_EQ(At(Project({2, 0, 0})), kBlue);
  // Both counts use the label's own rectangle, so the longer text has to add pixels within it.
  const int one = CountNotBackground(220, 518, 420, 618);
  EXPECT_FALSE(renderer.Draw(scene));
  label.SetText("188");  // the same label, a new text
  EXPECT_TRUE(renderer.Draw(scene));
  EXPECT_GT(CountNotBackground(220, 518, 420, 618), one);

  // Forces the next Draw to paint although the scene is unchanged.
  renderer.Invalidate();
  EXPECT_TRUE(renderer.Draw(scene));
}

TEST_F(RendererTest, TextDrawsInsideItsRectangleAndFollowsChanges) {
  engine::SceneObject& canvas = AddCanvas();
  engine::SceneObject& element = AddElement(canvas);
  auto& label = element.AddComponent<engine::Text>();
  label.SetText("Level 12");
  label.fontSize = 40;
  label.color = {1, 1, 1, 1};
  scene.FinishBuild(canvas);
  renderer.Draw(scene);
  const int inside = CountNotBackground(220, 518, 420, 618);
  EXPECT_GT(inside, 300);
  // The bands checked start some 18 pixels above the element and 22 below it, so the rows right
  // next to it are left open.
  EXPECT_EQ(CountNotBackground(0, 0, 640, 500), 0);
  EXPECT_EQ(CountNotBackground(0, 640, 640, 1136), 0);

  label.align = engine::Text::Align::Left;
  renderer.Draw(scene);
  // The two ranges are the left and right halves of the element; text pushed to the left must put
  // more of its pixels in the first.
  EXPECT_GT(CountNotBackground(220, 518, 320, 618), CountNotBackground(320, 518, 420, 618));

  label.SetText("");
  renderer.Draw(scene);
  // An empty text must also wipe the one drawn before it, which the reused frame would otherwise
  // still show.
  EXPECT_EQ(CountNotBackground(0, 0, 640, 1136), 0);
}

TEST_F(RendererTest, PictureIsTheSameWhateverTheNumberOfThreads) {
  // Faces with see-through corners over a backdrop, a highlighted one, a see-through quad and
  // interface elements: every pass and every band boundary.
  std::vector<std::uint32_t> corners(16 * 16, 0xFF3080E0U);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // Picks the 2 x 2 block in each corner and alternates clear and half-transparent white
      // texels in it, so a face needs both its opaque and its blended pixels.
      if ((x < 2 || x > 13) && (y < 2 || y > 13)) {
        corners[static_cast<std::size_t>(y * 16 + x)] =
            (x + y) % 2 == 0 ? 0x00000000U : 0x80FFFFFFU;
      }
    }
  }
  auto tex = std::make_unique<engine::Texture>();
  tex->width = 16;
  tex->height = 16;
  tex->pixels = corners;
  const engine::Texture* face = runtime.svc().resources->Add(std::move(tex));
  auto& back = NewMaterial("Unlit/Color");
  back.SetColor("_Color", {0.2F, 0.7F, 0.3F, 1});
  AddQuad({0, 0, 5}, back).transform().setLocalScale({4, 6, 1});
  // Three columns by four rows, with depths alternating between 0 and 1. Columns are 1.5 apart and
  // quads 2 wide, so neighbours overlap and the order of blending matters. Number 5 is the
  // highlighted one.
  for (int i = 0; i < 12; ++i) {
    auto& mat = NewMaterial("Unlit/TesselShader");
    mat.SetTexture("_MainTex", face);
    mat.SetFloat("_Value", i == 5 ? 0.5F : 0.0F);
    auto& r = AddQuad({-1.5F + static_cast<float>(i % 3) * 1.5F,
                       -3.0F + static_cast<float>(i / 3) * 1.9F, static_cast<float>(i % 2)},
                      mat);
    r.transform().setLocalEulerAngles({20.0F, 10.0F * static_cast<float>(i), 5.0F});
  }
  auto& glass = NewMaterial("Unlit/Color");
  glass.SetColor("_Color", {1, 1, 1, 0.4F});
  AddQuad({0, 0, -2}, glass).transform().setLocalScale({2.5F, 1.2F, 1});
  engine::SceneObject& canvas = AddCanvas();
  auto& image = AddElement(canvas).AddComponent<engine::Image>();
  image.sprite = face;
  image.color = {1, 1, 1, 0.8F};
  auto& label = AddElement(canvas).AddComponent<engine::Text>();
  label.SetText("12\n34");
  label.outline = {0, 0, 0, 1};
  scene.FinishBuild(canvas);

  renderer.Draw(scene);
  for (const int threads : {1, 3, 4}) {
    // A new renderer has no earlier frame to reuse, so it paints the whole picture. Equality is
    // exact: a seam between bands or a changed blending order would show in a single pixel.
    engine::SoftwareRenderer other(*runtime.svc().resources, threads);
    other.Draw(scene);
    EXPECT_EQ(other.frame().pixels, renderer.frame().pixels) << threads << " threads";
  }
}

TEST_F(RendererTest, ScreenshotRoundTripsThroughPng) {
  auto& mat = NewMaterial("Unlit/Color");
  mat.SetColor("_Color", {0.2F, 0.6F, 0.9F, 1});
  AddQuad({0, 0, 0}, mat);
  renderer.Draw(scene);
  // The process number keeps test runs going on at the same time from overwriting each other's
  // file.
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("tessit_render_test_shot-" + std::to_string(::getpid()) + ".png"))
                               .string();
  ASSERT_TRUE(renderer.SaveScreenshot(path));
  const auto decoded = engine::DecodePng(path);
  // Removed before the checks, so that a failed ASSERT leaves no file behind.
  std::filesystem::remove(path);
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(decoded->width, 640);
  EXPECT_EQ(decoded->height, 1136);
  // PNG loses nothing, so the pixels must come back bit for bit, with the channels and rows in the
  // same order.
  EXPECT_EQ(decoded->pixels, renderer.frame().pixels);
}

}  // namespace
