// The recorder's draw list: the order it puts the meshes' pieces in, and the list it keeps
// from frame to frame (rewriting only what changed) against one recorded from nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/core/RuntimeConfig.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Damage.h"
#include "platform/render/FrameRecorder.h"
#include "platform/render/Pixel.h"
#include "platform/services/Resources.h"
#include "platform/ui/Render.h"
#include "render/ScriptedFrames.h"

namespace {

// Quads at given sorting orders and depths, all opaque or all half see-through, listed in
// an order that neither pass draws in; ties in depth are kept in scene order either way.
TEST(FrameRecorder, PiecesGoNearToFarWhenOpaqueAndFarToNearWhenBlended) {
  struct Quad {
    char name;
    int order;
    float z;
  };
  const std::vector<Quad> quads = {{'D', 1, 0.0F}, {'A', 0, 1.0F}, {'E', 1, 3.0F},
                                   {'B', 0, 1.0F}, {'C', 0, 2.0F}, {'F', 0, 1.0F}};
  struct Case {
    float alpha;
    const char* drawn;
  };
  for (const Case& c : {Case{1.0F, "ABFCDE"}, Case{0.5F, "CABFED"}}) {
    engine::Runtime runtime{{}};
    engine::Scene& scene = runtime.scene();
    engine::SceneObject& cam = scene.CreateObject("camera");
    cam.transform().setLocalPosition({0, 0, -10});
    auto& camera = cam.AddComponent<engine::Camera>();
    scene.setMainCamera(&camera);
    scene.FinishBuild(cam);
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->vertices = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    std::vector<std::unique_ptr<engine::Material>> materials;
    std::vector<std::uint32_t> tints;
    for (std::size_t i = 0; i < quads.size(); ++i) {
      materials.push_back(std::make_unique<engine::Material>(engine::Shader::Find("Unlit/Color")));
      const engine::Color color{0.1F * static_cast<float>(i + 1), 0.5F, 0.5F, c.alpha};
      materials.back()->SetColor("_Color", color);
      tints.push_back(engine::pixel::Premultiplied(color));
      engine::SceneObject& obj = scene.CreateObject("quad");
      obj.transform().setLocalPosition({0, 0, quads[i].z});
      auto& r = obj.AddComponent<engine::MeshRenderer>();
      r.sharedMesh = mesh;
      r.setSharedMaterial(materials.back().get());
      r.sortingOrder = quads[i].order;
      scene.FinishBuild(obj);
    }
    engine::FrameRecorder recorder(*runtime.svc().resources, 64, 64);
    ASSERT_TRUE(recorder.Record(scene));
    std::string drawn;
    for (const engine::Paint& paint : recorder.list().paints()) {
      for (std::size_t i = 0; i < quads.size(); ++i) {
        if (paint.tint == tints[i]) {
          drawn += quads[i].name;
        }
      }
    }
    EXPECT_EQ(drawn, c.drawn) << "alpha " << c.alpha;
  }
}

// Every frame of the game's moving screens that the recorder reports changed: the list it
// kept and rewrote in part equals the list recorded again in full.
TEST(FrameRecorder, AListKeptAcrossFramesEqualsOneRecordedInFull) {
  GameDriver game;
  const engine::RuntimeConfig& config = engine::runtimeConfig();
  engine::FrameRecorder recorder(*game.runtime().svc().resources, config.viewWidth,
                                 config.viewHeight);
  engine::DrawList kept;
  int compared = 0;
  bool failed = false;  // the first wrong frame says enough
  PlayScriptedFrames(game, [&](const char* part) {
    // A frame reported unchanged leaves the last list in place, and the next one is kept
    // from that.
    if (failed || !recorder.Record(game.scene())) {
      return;
    }
    kept = recorder.list();
    recorder.Invalidate();
    ASSERT_TRUE(recorder.Record(game.scene()));
    ++compared;
    if (!(kept == recorder.list())) {
      failed = true;
      ADD_FAILURE() << part << ", frame " << compared << ": " << kept.commands().size()
                    << " commands kept, " << recorder.list().commands().size()
                    << " recorded in full";
    }
  });
  EXPECT_GT(compared, 100);
}

// The runs a renderer skips by: one after the other over the whole list, each holding the
// pixels and the depth range of its own triangles, on every changed frame of the scripted
// screens.
TEST(FrameRecorder, SpansCoverTheListInOrderWithTheirPixelsAndDepths) {
  GameDriver game;
  const engine::RuntimeConfig& config = engine::runtimeConfig();
  engine::FrameRecorder recorder(*game.runtime().svc().resources, config.viewWidth,
                                 config.viewHeight);
  int frames = 0;
  bool failed = false;
  PlayScriptedFrames(game, [&](const char* part) {
    if (failed || !recorder.Record(game.scene())) {
      return;
    }
    ++frames;
    const engine::DrawList& list = recorder.list();
    std::size_t next = 0;
    for (const engine::FrameRecorder::Span& span : recorder.spans()) {
      ASSERT_EQ(static_cast<std::size_t>(span.start), next) << part << ", frame " << frames;
      float lo = std::numeric_limits<float>::infinity();
      float hi = -lo;
      for (int i = span.start; i < span.start + span.count; ++i) {
        const engine::DrawList::Command& cmd = list.commands()[static_cast<std::size_t>(i)];
        const engine::PixelRect r = engine::TriangleBounds(cmd.v[0], cmd.v[1], cmd.v[2],
                                                           config.viewWidth, config.viewHeight);
        failed = !r.empty() && !(span.bounds.Union(r) == span.bounds);
        ASSERT_FALSE(failed) << part << ", frame " << frames << ": command " << i
                             << " lies outside its span";
        if (list.paints()[static_cast<std::size_t>(cmd.paint)].depth !=
            engine::DepthTest::None) {
          for (const engine::RasterVertex& v : cmd.v) {
            lo = std::isfinite(v.z) ? std::min(lo, v.z) : lo;
            hi = std::isfinite(v.z) ? std::max(hi, v.z) : hi;
          }
        }
      }
      if (lo <= hi) {
        EXPECT_EQ(span.zLo, lo);
        EXPECT_EQ(span.zHi, hi);
      } else {
        EXPECT_GT(span.zLo, span.zHi);
      }
      next += static_cast<std::size_t>(span.count);
    }
    failed = next != list.commands().size();
    ASSERT_FALSE(failed) << part << ", frame " << frames << ": spans end at " << next << " of "
                         << list.commands().size();
  });
  EXPECT_GT(frames, 100);
}

}  // namespace
