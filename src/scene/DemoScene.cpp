/*
 * Builds a plain main scene, with a camera and a canvas holding a background, a title and a black
 * cover, and returns the hooks through which the caller dumps state and presses cells. The
 * DemoScene component on the cover starts a coroutine on its first frame, which lowers the cover's
 * alpha and then switches the cover off. The dump hook refers to that component, so the hooks must
 * not be used once the scene is gone.
 */
#include "scene/DemoScene.h"

#include "platform/Render.h"
#include "platform/Resources.h"
#include "platform/Runtime.h"
#include "platform/Services.h"
#include "platform/Ui.h"
#include "scene/GameHooks.h"
#include "services/Settings.h"

namespace {

// Anchors on the parent's opposite corners with no extra size make the rectangle follow the
// parent's size.
void Stretch(engine::Transform& t) {
  engine::UiRect& r = t.rect();
  r.anchorMin = {0.0F, 0.0F};
  r.anchorMax = {1.0F, 1.0F};
  r.sizeDelta = {0.0F, 0.0F};
  r.anchoredPosition = {0.0F, 0.0F};
}

}  // namespace

float DemoScene::coverAlpha() const {
  // Activity is checked because FadeOut ends without writing alpha 0: at 60 frames a second the
  // last value written is about 1/60.
  return cover_ != nullptr && gameObject().activeInHierarchy() ? cover_->color.a : 0.0F;
}

void DemoScene::OnFirstFrame() {
  cover_ = gameObject().GetComponent<engine::Image>();
  // The stored level is created on first read, as the game does at start-up.
  Settings::GetLevel();
  StartCoroutine(FadeOut());
}

engine::Routine DemoScene::FadeOut() {
  float elapsed = 0.0F;
  // Sixty frames of 1/60 s make one second despite rounding.
  while (elapsed + 1e-5F < fadeDuration) {
    // The division cannot be by zero, since a fadeDuration of 0 never enters the loop.
    if (cover_ != nullptr) {
      cover_->color.a = engine::lerp(1.0F, 0.0F, elapsed / fadeDuration);
    }
    co_await engine::NextFrame{};
    // Unscaled time keeps the fade running at its own pace whatever the game's time scale.
    elapsed += engine::time().unscaledDeltaTime();
  }
  gameObject().SetActive(false);
}

GameHooks BuildMainScene(engine::Runtime& runtime) {
  engine::Scene& scene = runtime.scene();

  engine::SceneObject& camObj = scene.CreateObject("Main Camera");
  camObj.transform().setLocalPosition({0.0F, 0.0F, -10.0F});
  auto& cam = camObj.AddComponent<engine::Camera>();
  cam.background = {0.05F, 0.07F, 0.12F, 1.0F};
  scene.setMainCamera(&cam);
  scene.FinishBuild(camObj);

  engine::SceneObject& canvasObj = scene.CreateUiObject("Canvas", nullptr);
  canvasObj.AddComponent<engine::Canvas>();

  engine::SceneObject& bg = scene.CreateUiObject("Background", &canvasObj.transform());
  Stretch(bg.transform());
  auto& bgImage = bg.AddComponent<engine::Image>();
  bgImage.sprite = engine::resources().LoadTexture("ui/background.png");
  bgImage.color = bgImage.sprite != nullptr ? engine::Color{1.0F, 1.0F, 1.0F, 1.0F}
                                            : engine::Color{0.16F, 0.42F, 0.55F, 1.0F};
  scene.RegisterTapName("DemoScene/Background", bg);

  engine::SceneObject& title = scene.CreateUiObject("Title", &canvasObj.transform());
  title.transform().setSizeDelta({560.0F, 160.0F});
  title.transform().setAnchoredPosition({0.0F, 180.0F});
  auto& text = title.AddComponent<engine::Text>();
  text.SetText("Tessit");
  text.fontSize = 120.0F;
  text.color = {1.0F, 0.95F, 0.8F, 1.0F};
  text.outline = {0.1F, 0.1F, 0.2F, 1.0F};

  engine::SceneObject& cover = scene.CreateUiObject("Cover", &canvasObj.transform());
  Stretch(cover.transform());
  auto& coverImage = cover.AddComponent<engine::Image>();
  coverImage.color = {0.0F, 0.0F, 0.0F, 1.0F};
  auto& demo = cover.AddComponent<DemoScene>();
  scene.RegisterTapName("DemoScene/Cover", cover);

  // Called on the canvas once its children and their components are attached; the children are not
  // finished separately.
  scene.FinishBuild(canvasObj);

  GameHooks hooks;
  hooks.dump = [&demo](engine::JsonWriter& out) {
    out.Key("demo").BeginObject().Key("cover").Float(demo.coverAlpha()).EndObject();
  };
  hooks.pressCell = [](int /*row*/, int /*col*/, std::string* why) {
    if (why != nullptr) {
      *why = "no board in this scene";
    }
    return false;
  };
  return hooks;
}
