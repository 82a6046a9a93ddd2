// Both renderers on a scene shaped like the game's: a full-screen backdrop, a board of 96 tiles
// (14 triangles each) seen through a camera pitched down, two of them highlighted, and about
// forty interface elements with pictures and labels; then on the game itself in play. Reports
// the time per frame, the heap allocations of a steady frame and, for GL (Mesa's llvmpipe
// here, no display), the draw calls per frame. Every frame is drawn in full, although a frame
// equal to the one before would be skipped in the game. Uses the pictures under assets/ when
// present.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "HeadlessGame.h"
#include "OffscreenGl.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/services/Resources.h"
#include "platform/ui/Render.h"
#include "platform/ui/Ui.h"

namespace {

using engine::Point2;
using engine::Point3;

// Loads the picture, or generates one of w by h pixels when it cannot be loaded, so the benchmark
// also runs without the assets. The size and seed matter only to the generated one, and a loaded
// picture keeps its own size. Each call that falls back makes a new texture, even for a path asked
// for before.
const engine::Texture* Picture(engine::Resources& res, const char* path, int w, int h,
                               std::uint32_t seed) {
  if (const engine::Texture* t = res.LoadTexture(path)) {
    return t;
  }
  auto tex = std::make_unique<engine::Texture>();
  tex->width = w;
  tex->height = h;
  tex->pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // A gradient that wraps at 256: x 10, y 20 and seed 11 give 70 + 60 + 11 = 141. The seed
      // also fills the lowest byte of the pixel unmasked, so it must stay below 256 or it would
      // spill into the byte above.
      const std::uint32_t v = (static_cast<std::uint32_t>(x * 7 + y * 3) + seed) & 0xFFU;
      // Blocks of 8 by 8 pixels, one diagonal in four, get 0x40 in the top byte instead of 0xFF.
      // Pixel (8, 24) is in block (1, 3), whose sum 4 masks to 0, so it is one of them. The
      // picture thus has both solid and see-through parts to blend.
      const bool hole = ((x / 8 + y / 8) & 3) == 0;
      tex->pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                  static_cast<std::size_t>(x)] =
          (hole ? 0x40000000U : 0xFF000000U) | (v << 16U) | ((255U - v) << 8U) | seed;
    }
  }
  // The resources take ownership; the caller's plain pointer relies on them staying alive.
  return res.Add(std::move(tex));
}

// A tile: a flat box with its own texture coordinates on every side, and the face on top.
std::shared_ptr<engine::Mesh> TileMesh() {
  auto mesh = std::make_shared<engine::Mesh>();
  const float hx = 0.48F;
  const float hy = 0.15F;
  const float hz = 0.48F;
  // Appends four vertices of its own for each side, since a corner shared between sides needs
  // different texture coordinates on each. base must be read before the insertion: the third side
  // starts at 8 and gets the triangles 8, 9, 10 and 8, 10, 11. Corners go round the edge in order,
  // in the same sense on every side seen from outside.
  const auto quad = [&](Point3 a, Point3 b, Point3 c, Point3 d) {
    const int base = static_cast<int>(mesh->vertices.size());
    mesh->vertices.insert(mesh->vertices.end(), {a, b, c, d});
    mesh->uv.insert(mesh->uv.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    mesh->triangles.insert(mesh->triangles.end(),
                           {base, base + 1, base + 2, base, base + 2, base + 3});
  };
  quad({-hx, -hy, -hz}, {hx, -hy, -hz}, {hx, hy, -hz}, {-hx, hy, -hz});  // front
  quad({hx, -hy, hz}, {-hx, -hy, hz}, {-hx, hy, hz}, {hx, hy, hz});      // back
  quad({-hx, -hy, hz}, {-hx, -hy, -hz}, {-hx, hy, -hz}, {-hx, hy, hz});  // left
  quad({hx, -hy, -hz}, {hx, -hy, hz}, {hx, hy, hz}, {hx, hy, -hz});      // right
  quad({-hx, -hy, hz}, {hx, -hy, hz}, {hx, -hy, -hz}, {-hx, -hy, -hz});  // bottom
  quad({-hx, hy, -hz}, {hx, hy, -hz}, {hx, hy, hz}, {-hx, hy, hz});      // top
  // Raised by 0.001 so that it does not compete with the top side for the same depth. With it
  // there are seven quads, hence 14 triangles and 28 vertices.
  quad({-hx, hy + 0.001F, -hz}, {hx, hy + 0.001F, -hz}, {hx, hy + 0.001F, hz},
       {-hx, hy + 0.001F, hz});  // the face
  return mesh;
}

// Builds a scene once and owns everything it needs. The two flags leave out the board or the
// interface, so the cost of each can be measured apart. The benchmarks draw it without running a
// frame of its runtime, which keeps game logic out of the times.
class GameLikeScene {
 public:
  explicit GameLikeScene(bool board, bool ui) {
    engine::Scene& scene = runtime_.scene();
    engine::Resources& res = *runtime_.svc().resources;
    engine::SceneObject& cam = scene.CreateObject("camera");
    cam.transform().setLocalEulerAngles({65, 0, 0});
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.orthographicSize = 8.0F;
    // The pitch must be set first, because Forward() follows from it. Stepping back 30 along the
    // view keeps the origin, where the board is centred, in the middle of the picture; the camera
    // ends up 30 * sin 65, about 27 units, above it.
    cam.transform().setLocalPosition(camera.Forward() * -30.0F);
    scene.setMainCamera(&camera);
    scene.FinishBuild(cam);
    if (board) {
      BuildBoard(scene, res, camera);
    }
    if (ui) {
      BuildUi(scene, res);
    }
  }
  engine::Runtime& runtime() { return runtime_; }

 private:
  void BuildBoard(engine::Scene& scene, engine::Resources& res, engine::Camera& camera) {
    // The backdrop: a quad filling the view far behind the board, facing the camera.
    const engine::Texture* backdrop = Picture(res, "ui/background.png", 640, 1136, 11);
    auto back = std::make_shared<engine::Mesh>();
    // The orthographic size is half the view's height, so half the width is that times the aspect:
    // 8 with an aspect of 0.5625 gives 4.5. Distance does not shrink the quad in this projection,
    // so it fits the view exactly.
    const float hh = camera.orthographicSize;
    const float hw = hh * camera.aspect;
    back->vertices = {{-hw, -hh, 0}, {hw, -hh, 0}, {hw, hh, 0}, {-hw, hh, 0}};
    back->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    back->triangles = {0, 1, 2, 0, 2, 3};
    engine::SceneObject& bg = scene.CreateObject("background", &camera.transform());
    // The position is relative to the camera, so the quad turns with it. At 50 ahead it is 20
    // beyond the board's centre, behind even the farthest tile.
    bg.transform().setLocalPosition({0, 0, 50});
    materials_.push_back(std::make_unique<engine::Material>(engine::Shader::Find("Unlit/Texture")));
    materials_.back()->SetTexture("_MainTex", backdrop);
    auto& bgr = bg.AddComponent<engine::MeshRenderer>();
    bgr.sharedMesh = back;
    bgr.setSharedMaterial(materials_.back().get());
    scene.FinishBuild(bg);

    const auto tile = TileMesh();
    engine::SceneObject& root = scene.CreateObject("board");
    for (int r = 0; r < 8; ++r) {
      for (int c = 0; c < 12; ++c) {
        // The 96 tiles go through 35 faces in turn and start again: row 3, column 4 is tile 40,
        // which gives face 5 and the file face06.png.
        const int face = (r * 12 + c) % 35;
        char path[32];
        std::snprintf(path, sizeof path, "Images/face%02d.png", face + 1);
        // A material for each tile, because the texture and _Value differ from tile to tile, while
        // the mesh is shared by them all.
        materials_.push_back(
            std::make_unique<engine::Material>(engine::Shader::Find("Unlit/TesselShader")));
        engine::Material& m = *materials_.back();
        m.SetTexture("_MainTex", Picture(res, path, 128, 128, static_cast<std::uint32_t>(face)));
        m.SetFloat("_Value", r == 3 && (c == 4 || c == 5) ? 0.4F : 0.0F);
        engine::SceneObject& t = scene.CreateObject("tile", &root.transform());
        // Subtracting 3.5 and 5.5 centres the 8 rows and 12 columns on the origin. Tiles are 0.96
        // wide, so a step of 1 leaves a gap of 0.04 between rows, and the step of 1.02 leaves 0.06
        // between columns.
        t.transform().setLocalPosition(
            {static_cast<float>(r) - 3.5F, 0.0F, (static_cast<float>(c) - 5.5F) * 1.02F});
        auto& mr = t.AddComponent<engine::MeshRenderer>();
        mr.sharedMesh = tile;
        mr.setSharedMaterial(&m);
      }
    }
    scene.FinishBuild(root);
  }

  void BuildUi(engine::Scene& scene, engine::Resources& res) {
    engine::SceneObject& canvas = scene.CreateUiObject("canvas", nullptr);
    canvas.AddComponent<engine::Canvas>();
    // Makes a child of the given parent, placed by an offset from its anchor. The anchors stay at
    // their defaults, so the numbers below are in canvas units.
    const auto element = [&](engine::SceneObject& parent, Point2 at,
                             Point2 size) -> engine::SceneObject& {
      engine::SceneObject& e = scene.CreateUiObject("e", &parent.transform());
      e.transform().setAnchoredPosition(at);
      e.transform().setSizeDelta(size);
      return e;
    };
    // Top bar with its labels and four round buttons with icons.
    engine::SceneObject& bar = element(canvas, {0, 508}, {640, 120});
    bar.AddComponent<engine::Image>().color = {0.1F, 0.1F, 0.2F, 0.85F};
    const engine::Texture* round = Picture(res, "ui/button_round.png", 120, 120, 200);
    const engine::Texture* icon = Picture(res, "ui/icon_hint.png", 96, 96, 90);
    for (int i = 0; i < 4; ++i) {
      // The buttons stand 160 apart, at -240, -80, 80 and 240, which spreads them evenly over the
      // bar's 640.
      engine::SceneObject& b =
          element(bar, {-240.0F + 160.0F * static_cast<float>(i), 0}, {100, 100});
      b.AddComponent<engine::Image>().sprite = round;
      engine::SceneObject& ic = element(b, {0, 4}, {70, 70});
      auto& img = ic.AddComponent<engine::Image>();
      img.sprite = icon;
      img.preserveAspect = true;
      engine::SceneObject& n = element(b, {30, -30}, {40, 40});
      auto& count = n.AddComponent<engine::Text>();
      count.SetText("3");
      count.fontSize = 26;
      count.outline = {0, 0, 0, 1};
    }
    engine::SceneObject& level = element(canvas, {0, 420}, {400, 50});
    auto& levelText = level.AddComponent<engine::Text>();
    levelText.SetText("Level 12");
    levelText.fontSize = 40;
    // The timer bar: frame and fill.
    engine::SceneObject& frame = element(canvas, {-295, 0}, {40, 600});
    frame.AddComponent<engine::Image>().sprite = Picture(res, "ui/bar_frame.png", 40, 600, 30);
    // A child of the frame, so it goes where the frame goes. It is 12 smaller in both directions,
    // leaving a border of 6, and an amount of 0.6 shows about 353 of its 588.
    engine::SceneObject& fill = element(frame, {0, 0}, {28, 588});
    auto& fillImage = fill.AddComponent<engine::Image>();
    fillImage.sprite = Picture(res, "ui/bar_fill.png", 28, 588, 60);
    fillImage.fillMethod = engine::Image::Fill::Vertical;
    fillImage.fillAmount = 0.6F;
    // A grid of small labelled cells at the bottom (the banner area and more).
    const engine::Texture* cell = Picture(res, "ui/level_cell.png", 100, 100, 120);
    for (int i = 0; i < 24; ++i) {
      // Six columns and four rows. The row comes from integer division before the conversion to
      // float: cell 13 is in column 1 of row 2, at (-150, -500).
      engine::SceneObject& e = element(canvas,
                                       {-250.0F + 100.0F * static_cast<float>(i % 6),
                                        -420.0F - 40.0F * static_cast<float>(i / 6)},
                                       {36, 36});
      e.AddComponent<engine::Image>().sprite = cell;
      // Every second cell gets a label, twelve in all with the odd numbers 1 to 23, so cells with
      // and without text alternate.
      if (i % 2 == 0) {
        auto& t = e.AddComponent<engine::Text>();
        t.SetText(std::to_string(i + 1));
        t.fontSize = 22;
      }
    }
    // The full-screen fade cover, transparent while no fade runs.
    engine::SceneObject& cover = scene.CreateUiObject("fade", &canvas.transform());
    // Anchors at opposite corners with a size delta of zero stretch the cover over the whole
    // canvas, whatever its size.
    cover.transform().rect().anchorMin = {0, 0};
    cover.transform().rect().anchorMax = {1, 1};
    cover.transform().setSizeDelta({0, 0});
    cover.AddComponent<engine::Image>().color = {0, 0, 0, 0};
    scene.FinishBuild(canvas);
  }

  // Static because it runs while runtime_ is being initialised, before the rest of the object
  // exists.
  static engine::Runtime::Config Config() {
    engine::Runtime::Config config;
    config.assetsDir = TESSIT_ASSETS_DIR;
    return config;
  }

  engine::Runtime runtime_{Config()};
  // The mesh renderers hold plain pointers to these. Each material has its own allocation, so its
  // address stays the same when the vector grows.
  std::vector<std::unique_ptr<engine::Material>> materials_;
};

// The argument is the number of drawing threads (0: as many as the renderer picks).
void RunRender(benchmark::State& state, bool board, bool ui) {
  GameLikeScene game(board, ui);
  engine::SoftwareRenderer renderer(*game.runtime().svc().resources,
                                    static_cast<int>(state.range(0)));
  engine::Scene& scene = game.runtime().scene();
  for (int i = 0; i < 3; ++i) {
    renderer.Invalidate();
    renderer.Draw(scene);  // warm up: textures prepared, labels rendered
  }
  // Read after the warm-up, so the first-time work of the renderer is not counted as part of a
  // steady frame.
  const std::size_t before = bench::AllocationCount();
  std::int64_t frames = 0;
  for (auto _ : state) {
    renderer.Invalidate();
    renderer.Draw(scene);
    benchmark::DoNotOptimize(renderer.frame().pixels.data());
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
  state.counters["threads"] = renderer.threads();
}

void BM_RenderGameFrame(benchmark::State& state) { RunRender(state, true, true); }
void BM_RenderBoardOnly(benchmark::State& state) { RunRender(state, true, false); }
void BM_RenderInterfaceOnly(benchmark::State& state) { RunRender(state, false, true); }
// Real time, because the drawing may be shared among threads and the calling thread's CPU time
// would miss what the others do.
BENCHMARK(BM_RenderGameFrame)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderBoardOnly)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderInterfaceOnly)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);

// The GPU renderer on the same scenes, each frame drawn and finished (glFinish).
void RunGlRender(benchmark::State& state, engine::Runtime& runtime) {
  std::string why;
  const engine::GlApi* gl = bench::OffscreenGl(&why);
  if (gl == nullptr) {
    state.SkipWithError(("no GL here: " + why).c_str());
    return;
  }
  engine::GlRenderer renderer(*runtime.svc().resources, *gl);
  if (!renderer.Init(&why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  engine::Scene& scene = runtime.scene();
  for (int i = 0; i < 3; ++i) {
    renderer.Invalidate();
    renderer.Draw(scene);
  }
  // Waits for the warm-up's drawing to end, or the first measured frame would pay for it.
  gl->Finish();
  const std::size_t before = bench::AllocationCount();
  std::int64_t frames = 0;
  for (auto _ : state) {
    renderer.Invalidate();
    renderer.Draw(scene);
    // GL calls may return before their work is done; waiting here puts the drawing itself into the
    // frame's time.
    gl->Finish();
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
  state.counters["draw_calls"] = renderer.drawCalls();
  state.counters["atlas_pages"] = renderer.atlasPages();
}

void BM_GlRenderGameFrame(benchmark::State& state) {
  GameLikeScene game(true, true);
  RunGlRender(state, game.runtime());
}
void BM_GlRenderBoardOnly(benchmark::State& state) {
  GameLikeScene game(true, false);
  RunGlRender(state, game.runtime());
}
void BM_GlRenderInterfaceOnly(benchmark::State& state) {
  GameLikeScene game(false, true);
  RunGlRender(state, game.runtime());
}
BENCHMARK(BM_GlRenderGameFrame)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlRenderBoardOnly)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GlRenderInterfaceOnly)->UseRealTime()->Unit(benchmark::kMillisecond);

// The game itself, level 1 in play, drawn by either renderer.
bool StartLevelOne(bench::HeadlessGame& game) {
  // Tap waits up to 120 frames for a button to come free, so the fixed counts here cover only the
  // transitions: 45 frames are 0.75 seconds, and 300 give the level five seconds to finish its
  // entrance. False means that a button was not found or never came free.
  game.Frames(2);
  if (!game.Tap("StartGameScript/StartPlayGame")) {
    return false;
  }
  game.Frames(45);
  if (!game.Tap("SelectLevelScript/1")) {
    return false;
  }
  game.Frames(300);
  return true;
}

void BM_RenderPlaySoftware(benchmark::State& state) {
  bench::HeadlessGame game(7);
  if (!StartLevelOne(game)) {
    state.SkipWithError("level 1 did not start");
    return;
  }
  engine::SoftwareRenderer& renderer = game.renderer();
  // The game is not stepped in this loop, so the same moment of play is drawn each time and the
  // level's clock cannot run out, however many iterations are run.
  for (auto _ : state) {
    renderer.Invalidate();
    renderer.Draw(game.runtime().scene());
    benchmark::DoNotOptimize(renderer.frame().pixels.data());
  }
  state.counters["threads"] = renderer.threads();
}
BENCHMARK(BM_RenderPlaySoftware)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_RenderPlayGl(benchmark::State& state) {
  bench::HeadlessGame game(7);
  if (!StartLevelOne(game)) {
    state.SkipWithError("level 1 did not start");
    return;
  }
  RunGlRender(state, game.runtime());
}
BENCHMARK(BM_RenderPlayGl)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

// A still home screen: the game's frame step, then the renderer finding nothing new to draw
// (the cost every frame of a still screen keeps).
void BM_StillHomeFrame(benchmark::State& state) {
  bench::HeadlessGame game(7);
  game.Frames(120);
  engine::SoftwareRenderer& renderer = game.renderer();
  // This draw takes in the current screen before timing starts. There is no Invalidate here,
  // unlike in the benchmarks above, because the renderer's check for changes is what is measured.
  renderer.Draw(game.runtime().scene());
  const bool drawLogic = state.range(0) != 0;
  for (auto _ : state) {
    // With argument 1 the game's frame step is timed too; the difference from argument 0 is the
    // cost of that step.
    if (drawLogic) {
      game.Frames(1);
    }
    benchmark::DoNotOptimize(renderer.Draw(game.runtime().scene()));
  }
  state.SetLabel(drawLogic ? "frame step + unchanged draw" : "unchanged draw only");
}
BENCHMARK(BM_StillHomeFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
