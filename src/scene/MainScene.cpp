/*
 * Assembles the game in code: camera, backdrop, board, timer bar, audio, ads and a main canvas
 * whose screens are panels stacked on one root. BuildMainScene drives the work and makes the
 * camera early, because the backdrop and timer bar take their position and rotation from it.
 * UiBuilder holds the recipes for elements, and each screen's builder adds a script to its panel,
 * binds buttons to that script and records it in Panels, from which the main canvas is wired.
 * Parts refer to each other through plain pointers to components, so those components have to stay
 * alive together. The returned hooks look at the running scene only when called.
 */
#include "scene/MainScene.h"

#include <cmath>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "ads/AdsController.h"
#include "ads/DeploySettings.h"
#include "board/TypeAction.h"
#include "effects/BgScale.h"
#include "effects/CameraPos.h"
#include "effects/FaderControl.h"
#include "effects/OnClickCanvasButton.h"
#include "effects/TypeWater.h"
#include "effects/UISpread.h"
#include "effects/WinConfetti.h"
#include "level/CuberCreater.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Services.h"
#include "platform/services/Resources.h"
#include "platform/ui/Render.h"
#include "platform/ui/Ui.h"
#include "scene/BoardScene.h"
#include "scene/GameDump.h"
#include "scene/GameHooks.h"
#include "scene/GameStatics.h"
#include "screens/AddSelectItem.h"
#include "screens/BackGroundScript.h"
#include "screens/InGameScript.h"
#include "screens/ItemUnit.h"
#include "screens/LevelShowScript.h"
#include "screens/ListenBackButton.h"
#include "screens/LostScript.h"
#include "screens/MainCanvas.h"
#include "screens/MainObjControl.h"
#include "screens/MainState.h"
#include "screens/NextLevelGlow.h"
#include "screens/PauseScript.h"
#include "screens/ScreenAwake.h"
#include "screens/SelectLevelClickButton.h"
#include "screens/SelectLevelScript.h"
#include "screens/SpentButtonLook.h"
#include "screens/StarControl.h"
#include "screens/StarLevelControl.h"
#include "screens/StartGameScript.h"
#include "screens/TimerBarPos.h"
#include "screens/TimerWarning.h"
#include "screens/WinScript.h"
#include "screens/bar.h"
#include "services/MainAudio.h"

namespace {

using engine::Color;
using engine::Image;
using engine::Point2;
using engine::SceneObject;
using engine::Text;
using engine::Texture;

// ---- scene values -------------------------------------------------------------------------

// Share of the view's width taken by the board: the rest leaves the timer bar its margin.
constexpr float kBoardWidthShare = 0.78F;
constexpr float kTimerFillSeconds = 1.0F;
// The timer bar's centre, in canvas pixels from the left edge of the view.
constexpr float kTimerBarInset = 29.0F;
// Shares of the countdown used at which a win drops to two stars and to one star.
constexpr float kThreeStarShare = 0.8F;
// Both shares only place the notches on the bar here. The star count itself comes from
// bar::GetStar, so the two have to agree or the marks mislead the player.
constexpr float kTwoStarShare = 0.9F;
constexpr float kFadeIn = 0.25F;
constexpr float kFadeOut = 0.25F;
// Ten rows of ten give 100 level cells. The grid's size in BuildSelect is worked out for these
// counts, so changing one means changing the other.
constexpr int kSelectRows = 10;
constexpr int kSelectCols = 10;

constexpr float kTopBarHeight = 120.0F;
constexpr float kBannerHeight = 100.0F;
// The top strip's centre measured from the panel's centre: its top edge is at 568 and half of 120
// is 60, which gives 508. Labels and buttons of the top bar are children of the panel, not of the
// strip, so they need this value to line up with it.
constexpr float kTopBarY = 568.0F - kTopBarHeight * 0.5F;

constexpr Color kWhite{1.0F, 1.0F, 1.0F, 1.0F};
constexpr Color kInk{0.07F, 0.08F, 0.2F, 1.0F};
constexpr Color kGold{1.0F, 0.85F, 0.35F, 1.0F};
constexpr Color kRimGold{1.0F, 0.9F, 0.5F, 1.0F};
constexpr Color kSoft{0.78F, 0.84F, 1.0F, 1.0F};
constexpr Color kOrange{0.98F, 0.58F, 0.16F, 1.0F};
// The alpha of 0.6 lets the screen behind an end or pause panel show through; kCover below is
// opaque so that a fade can hide everything.
constexpr Color kDim{0.02F, 0.03F, 0.08F, 0.6F};
constexpr Color kStrip{0.04F, 0.06F, 0.16F, 0.72F};
constexpr Color kCover{0.03F, 0.04F, 0.09F, 1.0F};

// Ties a sound type to its asset path. The path points at a string literal, so it needs no owner.
struct Cue {
  TypeAudio type;
  const char* file;
};
constexpr Cue kCues[] = {
    {TypeAudio::SoundTrue, "sounds/true.ogg"},     {TypeAudio::SoundFalse, "sounds/false.ogg"},
    {TypeAudio::SoundChoice, "sounds/choice.ogg"}, {TypeAudio::SoundFind, "sounds/find.ogg"},
    {TypeAudio::SoundRenew, "sounds/renew.ogg"},   {TypeAudio::SoundClick, "sounds/click.ogg"},
    {TypeAudio::SoundWin, "sounds/win.ogg"},       {TypeAudio::SoundLose, "sounds/lose.ogg"},
    {TypeAudio::SoundBG, "sounds/music.ogg"},      {TypeAudio::SoundStar, "sounds/star.ogg"},
};

// ---- interface building helpers -----------------------------------------------------------

class UiBuilder {
 public:
  // Keeps only a reference to the scene, which owns what is built; a builder is cheap to make on
  // the spot but must not outlive its scene.
  explicit UiBuilder(engine::Scene& scene) : scene_(scene) {}

  // Turns a short name into an asset path: "level_cell" becomes "ui/level_cell.png". Callers treat
  // a null result as a missing picture and fall back to a plain colour or text.
  static const Texture* Picture(std::string_view name) {
    return engine::resources().LoadTexture("ui/" + std::string(name) + ".png");
  }

  // An element of `size` centred at `pos` (canvas units, y up) in its parent.
  SceneObject& Node(std::string_view name, SceneObject& parent, Point2 size, Point2 pos) {
    SceneObject& obj = scene_.CreateUiObject(name, &parent.transform());
    obj.transform().setSizeDelta(size);
    obj.transform().setAnchoredPosition(pos);
    return obj;
  }

  // An element covering its parent.
  SceneObject& Full(std::string_view name, SceneObject& parent) {
    SceneObject& obj = scene_.CreateUiObject(name, &parent.transform());
    engine::UiRect& r = obj.transform().rect();
    // With the anchors at opposite corners the size is the parent's plus sizeDelta, so a zero
    // delta covers the parent exactly and follows it when it is resized.
    r.anchorMin = {0.0F, 0.0F};
    r.anchorMax = {1.0F, 1.0F};
    r.sizeDelta = {0.0F, 0.0F};
    return obj;
  }

  // A strip of `height` along the top (top = true) or the bottom of its parent.
  SceneObject& Strip(std::string_view name, SceneObject& parent, float height, bool top) {
    SceneObject& obj = scene_.CreateUiObject(name, &parent.transform());
    engine::UiRect& r = obj.transform().rect();
    r.anchorMin = {0.0F, top ? 1.0F : 0.0F};
    r.anchorMax = {1.0F, top ? 1.0F : 0.0F};
    // The pivot lies on the same edge as the anchors, so the strip grows inward from that edge. A
    // centred pivot would push half of the height outside the parent.
    r.pivot = {0.5F, top ? 1.0F : 0.0F};
    r.sizeDelta = {0.0F, height};
    return obj;
  }

  // The picture, or a plain rectangle of `fallback` when the picture is missing.
  static Image& Paint(SceneObject& obj, const Texture* tex, Color fallback, bool takesTaps) {
    auto& img = obj.AddComponent<Image>();
    img.sprite = tex;
    // A loaded picture is tinted white so that its own colours show unchanged; `fallback` is then
    // ignored. Callers that want a tinted picture have to set the colour again afterwards, as the
    // level cell's glow does.
    img.color = tex != nullptr ? kWhite : fallback;
    img.raycastTarget = takesTaps;
    return img;
  }

  // A plain rectangle with no picture. With `takesTaps` set it also stops taps from reaching what
  // lies beneath, even when the colour is fully transparent.
  static Image& Tint(SceneObject& obj, Color color, bool takesTaps) {
    auto& img = obj.AddComponent<Image>();
    img.color = color;
    img.raycastTarget = takesTaps;
    return img;
  }

  // The text sits on a child object of its own, so its position is relative to `parent` and it
  // moves and hides with it. An empty text is a placeholder for a script to fill in later.
  Text& Label(SceneObject& parent, std::string_view name, std::string_view text, Point2 size,
              Point2 pos, float fontSize, Color color = kWhite) {
    SceneObject& obj = Node(name, parent, size, pos);
    auto& label = obj.AddComponent<Text>();
    label.SetText(text);
    label.fontSize = fontSize;
    label.color = color;
    label.outline = kInk;
    return label;
  }

  // A round button with an icon; returns the icon's image.
  Image& RoundButton(SceneObject& parent, std::string_view tapName, std::string_view icon,
                     Point2 pos, float size, std::function<void()> action) {
    SceneObject& button =
        Button(parent, tapName, "button_round", {size, size}, pos, std::move(action));
    // The icon scales with the button: at size 92 it is about 57 wide and raised by about 2.8. It
    // takes no taps, so a press on it lands on the button's face.
    SceneObject& glyph = Node("Icon", button, {size * 0.62F, size * 0.62F}, {0.0F, size * 0.03F});
    // Callers that need the button itself reach it as the parent of this image, so the icon must
    // stay a direct child of the button.
    return Paint(glyph, Picture(icon), kWhite, false);
  }

  // A wide button with a text label.
  SceneObject& WideButton(SceneObject& parent, std::string_view tapName, std::string_view text,
                          Point2 pos, std::function<void()> action) {
    SceneObject& button =
        Button(parent, tapName, "button_wide", {330.0F, 100.0F}, pos, std::move(action));
    Label(button, "Label", text, {300.0F, 70.0F}, {0.0F, 4.0F}, 40.0F);
    return button;
  }

  // Common base of the round and wide buttons. The tap name does two jobs: the part after the
  // first slash names the object, and the full name is registered for lookup. "InGameScript/Find"
  // gives an object called "Find"; a name without a slash is used whole.
  SceneObject& Button(SceneObject& parent, std::string_view tapName, std::string_view face,
                      Point2 size, Point2 pos, std::function<void()> action) {
    const std::size_t slash = tapName.find('/');
    SceneObject& button = Node(
        slash == std::string_view::npos ? tapName : tapName.substr(slash + 1), parent, size, pos);
    Paint(button, Picture(face), kOrange, true);
    auto& click = button.AddComponent<OnClickCanvasButton>();
    click.scaleZoom = {1.15F, 1.15F, 1.15F};
    // The action is stored and runs long after the builder has returned, so whatever it captures
    // has to live as long as the button.
    click.onClick.Add(std::move(action));
    scene_.RegisterTapName(std::string(tapName), button);
    return button;
  }

  // A count badge at the lower right of a button; returns its text.
  Text& Badge(SceneObject& button, Point2 pos) {
    SceneObject& badge = Node("Badge", button, {42.0F, 42.0F}, pos);
    // The badge takes no taps, so the part of the button it covers still responds. Its text starts
    // empty until the owning script writes the count.
    Paint(badge, Picture("level_cell"), {0.1F, 0.45F, 0.85F, 1.0F}, false);
    return Label(badge, "Count", "", {42.0F, 38.0F}, {0.0F, 2.0F}, 26.0F);
  }

  // A dimmed full-screen panel with a card in the middle; returns the card.
  SceneObject& CardPanel(SceneObject& panel, std::string_view title, Color titleColor) {
    // The dimmed layer takes taps across the whole panel, so a press beside the card cannot reach
    // the screen behind it. The card takes them too, which leaves its own buttons as the places
    // that act.
    Tint(panel, kDim, true);
    SceneObject& card = Node("Card", panel, {560.0F, 640.0F}, {0.0F, 0.0F});
    Paint(card, Picture("panel"), {0.16F, 0.2F, 0.42F, 1.0F}, true);
    // The card reaches 320 above its centre and the title spans 226 to 306, which leaves 14 above
    // it.
    Label(card, "Title", title, {520.0F, 80.0F}, {0.0F, 266.0F}, 46.0F, titleColor);
    return card;
  }

 private:
  engine::Scene& scene_;
};

// ---- the parts of the scene -----------------------------------------------------------------

engine::Camera& BuildCamera(engine::Scene& scene) {
  SceneObject& obj = scene.CreateObject("Main Camera");
  auto& cam = obj.AddComponent<engine::Camera>();
  cam.background = {0.07F, 0.12F, 0.24F, 1.0F};
  // The camera has to be placed before its position and rotation are read below, since CameraPos
  // gets its values from them.
  PlaceBoardCamera(cam);
  // The camera places itself from the point its view axis meets the ground.
  const engine::Point3 p = obj.transform().position();
  const float pitch = obj.transform().rotation().ToEuler().x;
  auto& place = obj.AddComponent<CameraPos>();
  place.moveX = -p.x;
  // The view axis meets the ground p.y * tan(90 - pitch) ahead of the camera. At height 10 and
  // pitch 45 that is 10 units further along z; looking straight down, at pitch 90, it is 0. The
  // formula assumes a camera that tilts down and is not turned sideways, and it grows without
  // bound as the pitch nears 0.
  place.moveZ = p.z + p.y * std::tan((90.0F - pitch) * engine::kDegToRad);
  scene.setMainCamera(&cam);
  // Called after the fields are set, so the components are configured by the time the object is
  // finished. The other builders keep the same order.
  scene.FinishBuild(obj);
  return cam;
}

// The play backdrop: a unit quad far behind the board, facing the camera, stretched over the
// whole view.
void BuildBackdrop(engine::Scene& scene, engine::Camera& cam) {
  SceneObject& obj = scene.CreateObject("Backdrop");
  engine::Transform& camT = cam.transform();
  // Placed along the view axis with the camera's own rotation, so the quad is centred in the view
  // and square to it whatever the tilt.
  obj.transform().setPosition(camT.position() + cam.Forward() * 60.0F);
  obj.transform().setRotation(camT.rotation());
  auto mesh = std::make_shared<engine::Mesh>();
  // One unit wide and high around its centre, so the object's scale equals its size in world
  // units. The texture coordinates below follow the same corner order, which keeps the picture
  // upright; the two triangles share the diagonal from corner 0 to corner 2.
  mesh->vertices = {
      {-0.5F, -0.5F, 0.0F}, {-0.5F, 0.5F, 0.0F}, {0.5F, 0.5F, 0.0F}, {0.5F, -0.5F, 0.0F}};
  mesh->uv = {{0.0F, 0.0F}, {0.0F, 1.0F}, {1.0F, 1.0F}, {1.0F, 0.0F}};
  mesh->triangles = {0, 1, 2, 0, 2, 3};
  auto& renderer = obj.AddComponent<engine::MeshRenderer>();
  renderer.sharedMesh = std::move(mesh);
  renderer.sortingOrder = -100;
  const Texture* picture = UiBuilder::Picture("background");
  // Without the picture the quad uses the plain colour shader in the camera's background colour,
  // so it blends with the cleared view. The material is a local, so the renderer must have its own
  // copy before this function returns, which the material() call below sees to.
  engine::Material look(engine::Shader::Find(picture != nullptr ? "Unlit/Texture" : "Unlit/Color"));
  look.SetTexture("_MainTex", picture);
  look.SetColor("_Color", picture != nullptr ? kWhite : cam.background);
  renderer.setSharedMaterial(&look);
  renderer.material();  // a copy of its own
  obj.AddComponent<BgScale>().camera = &cam;
  scene.FinishBuild(obj);
}

// The timer bar: a canvas standing in the world, facing the camera, pinned to the view's left.
bar& BuildTimerBar(engine::Scene& scene, engine::Camera& cam) {
  // An orthographic size is half of the view's height in world units, so this converts between the
  // two scales. With a canvas 1136 high and a size of 10, one world unit is 56.8 canvas pixels.
  const float pixelsPerUnit = engine::CanvasHeight() / (2.0F * cam.orthographicSize);
  SceneObject& obj = scene.CreateUiObject("TimerBar", nullptr);
  obj.transform().setSizeDelta({40.0F, 600.0F});
  obj.transform().setRotation(cam.transform().rotation());
  // On the camera's view axis, so the bar's middle sits at the middle of the view.
  const engine::Point3 lookAt = cam.transform().position() +
                                cam.Forward() * (cam.transform().position().y / -cam.Forward().y);
  // Going y / -Forward().y along the axis brings the height to 0: from height 10 with a forward y
  // of -0.5 that is 20 units, and 10 - 20 * 0.5 = 0. This needs a camera that looks downward; a
  // level one would divide by zero.
  obj.transform().setPosition(lookAt);
  const float s = 1.0F / pixelsPerUnit;
  // Shrinks the world canvas so that one of its units looks as large as one pixel of the main
  // canvas. Sizes inside the bar can then be given in the same units as the rest of the interface.
  obj.transform().setLocalScale({s, s, s});
  auto& canvas = obj.AddComponent<engine::Canvas>();
  canvas.mode = engine::Canvas::Mode::World;
  UiBuilder ui(scene);
  SceneObject& frame = ui.Full("Frame", obj);
  UiBuilder::Paint(frame, UiBuilder::Picture("bar_frame"), {0.1F, 0.1F, 0.2F, 0.8F}, false);
  // The fill is 12 smaller than the 40 by 600 frame in both directions, leaving a border of 6. The
  // notch positions below depend on this height of 588.
  SceneObject& fill = ui.Node("Fill", obj, {28.0F, 588.0F}, {0.0F, 0.0F});
  Image& fillImage =
      UiBuilder::Paint(fill, UiBuilder::Picture("bar_fill"), {0.4F, 0.9F, 0.3F, 1.0F}, false);
  fillImage.fillMethod = Image::Fill::Vertical;
  fillImage.fillAmount = 0.0F;
  auto& timer = obj.AddComponent<bar>();
  timer.durationIn = kTimerFillSeconds;
  timer.barImage = &fillImage;
  auto& warning = obj.AddComponent<TimerWarning>();
  warning.timer = &timer;
  // The timer and the warning share one fill image. The warning also receives the picture it was
  // built with, so both looks are at hand for a swap.
  warning.fill = &fillImage;
  warning.normalPicture = fillImage.sprite;
  warning.warningPicture = UiBuilder::Picture("bar_fill_warn");
  // Notches where the fill crosses the star thresholds: above the upper one a win is worth
  // three stars, between them two, below the lower one one.
  for (const float used : {kThreeStarShare, kTwoStarShare}) {
    // The fill's bottom edge is at -294, half of 588, and the share of time left is measured up
    // from it. With 0.8 used, 0.2 is left and the mark sits at -176.4; with 0.9 used it sits at
    // -235.2.
    const float y = -294.0F + (1.0F - used) * 588.0F;
    SceneObject& mark = ui.Node("StarMark", obj, {44.0F, 5.0F}, {0.0F, y});
    UiBuilder::Tint(mark, kGold, false);
  }
  auto& pin = obj.AddComponent<TimerBarPos>();
  pin.cam = &cam;
  // The inset is kept in canvas pixels but the bar is moved in world units, hence the division.
  // Without it the bar would land far from the view's edge.
  pin.moveIn = kTimerBarInset / pixelsPerUnit;
  scene.FinishBuild(obj);
  return timer;
}

// Loads the clips of the cue table while the scene is being built and lists them by sound type. A
// new sound needs a row in kCues, not a change here.
void BuildAudio(engine::Scene& scene) {
  SceneObject& obj = scene.CreateObject("MainAudio");
  auto& audio = obj.AddComponent<MainAudio>();
  for (const Cue& cue : kCues) {
    audio.listInputAudio.push_back({cue.type, engine::resources().LoadClip(cue.file)});
  }
  scene.FinishBuild(obj);
}

// The ad unit ids come from the deployment settings, so a build can change them without touching
// the scene code. They are set before the object is finished.
void BuildAds(engine::Scene& scene, const DeploySettings& deploy) {
  SceneObject& obj = scene.CreateObject("AdsController");
  auto& ads = obj.AddComponent<AdsController>();
  ads.bannerId = deploy.bannerId;
  ads.rewardVideoId = deploy.rewardVideoId;
  scene.FinishBuild(obj);
}

// One level cell: Item (laid out by the grid) > Cell (ItemUnit) > open face, lock, stars.
engine::Template CellTemplate() {
  // These pictures are looked up once and captured as pointers for all the cells. The capture is
  // by value because the template is run after this function has returned, when references to its
  // locals would dangle.
  const Texture* open = UiBuilder::Picture("level_cell");
  const Texture* locked = UiBuilder::Picture("level_cell_locked");
  const Texture* lock = UiBuilder::Picture("icon_lock");
  const Texture* slot = UiBuilder::Picture("star_small_empty");
  const Texture* star = UiBuilder::Picture("star_small_full");
  return engine::Template([=](engine::Scene& scene) -> SceneObject& {
    UiBuilder ui(scene);
    // Created without a parent, since the template cannot know where its copy will go. The cell
    // inside fills the item and so takes the size the grid gives it.
    SceneObject& item = scene.CreateUiObject("Item", nullptr);
    SceneObject& cell = ui.Full("Cell", item);
    auto& unit = cell.AddComponent<ItemUnit>();
    // Behind the open face of the next level to play: a bright gold rim with rounded, soft
    // edges, and around it a wider gold glow, pulsing. Both stay inside the cell's share of
    // its row, so the first column keeps clear of the view's edge.
    const Texture* soft = UiBuilder::Picture("tile_flash");
    // Siblings made later are drawn on top, so the order is glow, rim, face. Their sizes of 80, 75
    // and 60 around the same centre let the rim show 7.5 beyond the face and the glow another 2.5
    // beyond the rim.
    SceneObject& halo = ui.Node("NextGlow", cell, {80.0F, 80.0F}, {0.0F, 8.0F});
    Image& haloImage = UiBuilder::Paint(halo, soft, kGold, false);
    // Paint leaves a loaded picture white, so the gold is applied here. The rim needs the same
    // step with its own shade.
    haloImage.color = kGold;
    // Both glow layers start switched off, so a fresh cell shows no highlight until NextLevelGlow
    // turns them on.
    haloImage.setEnabled(false);
    SceneObject& rim = ui.Node("NextRim", cell, {75.0F, 75.0F}, {0.0F, 8.0F});
    Image& rimImage = UiBuilder::Paint(rim, soft, kGold, false);
    rimImage.color = kRimGold;
    rimImage.setEnabled(false);
    auto& next = cell.AddComponent<NextLevelGlow>();
    next.cell = &unit;
    next.halo = &haloImage;
    next.rim = &rimImage;
    SceneObject& face = ui.Node("Open", cell, {60.0F, 60.0F}, {0.0F, 8.0F});
    UiBuilder::Paint(face, open, {0.2F, 0.55F, 0.95F, 1.0F}, true);
    Text& number = ui.Label(face, "Number", "", {60.0F, 50.0F}, {0.0F, 3.0F}, 28.0F);
    // Same size and place as the open face and created after it, so it hides the face while it is
    // active. ItemUnit gets both objects below and can show either.
    SceneObject& lockFace = ui.Node("Lock", cell, {60.0F, 60.0F}, {0.0F, 8.0F});
    UiBuilder::Paint(lockFace, locked, {0.45F, 0.47F, 0.52F, 1.0F}, true);
    SceneObject& lockIcon = ui.Node("LockIcon", lockFace, {34.0F, 34.0F}, {0.0F, 3.0F});
    UiBuilder::Paint(lockIcon, lock, {0.2F, 0.2F, 0.25F, 1.0F}, false);
    StarLevelControl* stars[3] = {};
    for (int k = 0; k < 3; ++k) {
      // The offsets come out as -19, 0 and 19. As each star is 19 wide, the three touch without
      // overlapping, and their lower edge at -39.5 stays just inside a cell 80 high.
      SceneObject& s =
          ui.Node("Star", cell, {19.0F, 19.0F}, {static_cast<float>(k - 1) * 19.0F, -30.0F});
      UiBuilder::Paint(s, slot, {0.3F, 0.3F, 0.4F, 1.0F}, false);
      // The filled star lies over the empty slot as a separate child, so hiding it reveals the
      // slot. The big stars of the win card are built the same way.
      SceneObject& filled = ui.Full("Filled", s);
      UiBuilder::Paint(filled, star, kGold, false);
      stars[k] = &s.AddComponent<StarLevelControl>();
      stars[k]->starObj = &filled;
    }
    unit.star1 = stars[0];
    unit.star2 = stars[1];
    unit.star3 = stars[2];
    unit.numberText = &number;
    unit.lockObj = &lockFace;
    unit.openObj = &face;
    return item;
  });
}

// Collects the screen scripts while the canvas is being built. The pointers own nothing, and each
// is null until its builder has run, so a builder may read only what was stored before it.
struct Panels {
  MainCanvas* canvas = nullptr;
  ListenBackButton* back = nullptr;
  StartGameScript* home = nullptr;
  InGameScript* ingame = nullptr;
  SelectLevelScript* select = nullptr;
  WinScript* win = nullptr;
  LostScript* lost = nullptr;
  PauseScript* pause = nullptr;
};

// The round button around `icon` greys out while `allowance` is 0.
void LookSpentWhenEmpty(Image& icon, const int* allowance) {
  // Expects an icon made by RoundButton, whose parent is the button. An icon without a parent
  // would be a null dereference here.
  SceneObject& button = icon.transform().parent()->gameObject();
  auto& look = button.AddComponent<SpentButtonLook>();
  // A pointer to the script's live counter rather than its value, so later changes are seen
  // without any notice. The script must therefore outlive this component; both sit within the same
  // panel.
  look.allowance = allowance;
  look.face = button.GetComponent<Image>();
  look.icon = &icon;
  // The face that the button was built with is remembered, so the normal look can return after the
  // spent one.
  look.normalFace = look.face != nullptr ? look.face->sprite : nullptr;
  look.spentFace = UiBuilder::Picture("button_round_spent");
}

void BuildInGame(UiBuilder& ui, SceneObject& root, Panels& p) {
  SceneObject& panel = ui.Full("InGame", root);
  auto& ingame = panel.AddComponent<InGameScript>();
  p.ingame = &ingame;
  // The button actions capture this pointer by value. They run long after this function has ended,
  // while the script lives on with its panel.
  InGameScript* s = &ingame;

  SceneObject& top = ui.Strip("TopBar", panel, kTopBarHeight, true);
  // The strips take taps, so a press on the bar beside a button stops there and does not fall
  // through to what is beneath.
  UiBuilder::Tint(top, kStrip, true);
  SceneObject& bottom = ui.Strip("BannerArea", panel, kBannerHeight, false);
  UiBuilder::Tint(bottom, kStrip, true);

  ingame.lvText =
      &ui.Label(panel, "Level", "", {150.0F, 100.0F}, {-240.0F, kTopBarY}, 30.0F, kGold);
  // The buttons sit 2 above the strip's centre, at 510. Being 92 high they span 464 to 556, inside
  // the strip's 448 to 568.
  const float y = kTopBarY + 2.0F;
  Image& hintIcon = ui.RoundButton(panel, "InGameScript/Find", "icon_hint", {-105.0F, y}, 92.0F,
                                   [s] { s->Find(); });
  // The badge belongs to the button, not the icon, so it is attached to the icon's parent. Its
  // right edge reaches 55 from the centre while the button ends at 46, so it overhangs the corner
  // by 9.
  ingame.findText = &ui.Badge(hintIcon.transform().parent()->gameObject(), {34.0F, -30.0F});
  LookSpentWhenEmpty(hintIcon, &ingame.findInt);
  Image& renewIcon = ui.RoundButton(panel, "InGameScript/ReNew", "icon_renew", {5.0F, y}, 92.0F,
                                    [s] { s->ReNew(); });
  ingame.renewText = &ui.Badge(renewIcon.transform().parent()->gameObject(), {34.0F, -30.0F});
  LookSpentWhenEmpty(renewIcon, &ingame.renewInt);
  ui.RoundButton(panel, "InGameScript/Pause", "icon_pause", {150.0F, y}, 92.0F,
                 [s] { s->Pause(); });
  Image& speaker = ui.RoundButton(panel, "InGameScript/Sound", "icon_music_on", {255.0F, y}, 92.0F,
                                  [s] { s->Sound(); });
  ingame.soundImage = &speaker;
  // The button is built with the "on" picture; the script is given both pictures, so it can show
  // the actual state once it knows it.
  ingame.soundOnTexture = UiBuilder::Picture("icon_music_on");
  ingame.SoundOffTexture = UiBuilder::Picture("icon_music_off");

  // The level banner; no flow of the game starts it, so it waits hidden.
  SceneObject& banner = ui.Node("LevelShow", panel, {640.0F, 170.0F}, {0.0F, 60.0F});
  UiBuilder::Tint(banner, kStrip, false);
  ui.Label(banner, "Caption", "LEVEL", {400.0F, 50.0F}, {0.0F, 40.0F}, 36.0F, kSoft);
  auto& show = banner.AddComponent<LevelShowScript>();
  show.lvText = &ui.Label(banner, "Number", "", {400.0F, 90.0F}, {0.0F, -25.0F}, 80.0F, kGold);
  show.duration = 0.3F;
  banner.SetActive(false);
}

void BuildSelect(engine::Scene& scene, UiBuilder& ui, SceneObject& root, Panels& p) {
  SceneObject& panel = ui.Full("SelectLevel", root);
  auto& select = panel.AddComponent<SelectLevelScript>();
  p.select = &select;

  SceneObject& title = ui.Node("Title", panel, {400.0F, 90.0F}, {20.0F, 500.0F});
  // Fully transparent but tappable: it gives the heading a hit area, while the visible words are a
  // separate child.
  UiBuilder::Tint(title, {1.0F, 1.0F, 1.0F, 0.0F}, true);
  ui.Label(title, "Text", "SELECT LEVEL", {400.0F, 80.0F}, {0.0F, 0.0F}, 48.0F, kGold);
  auto& titleClick = title.AddComponent<SelectLevelClickButton>();
  titleClick.scaleZoom = {1.1F, 1.1F, 1.1F};
  // The title is not made by Button, which registers names itself, so its tap name has to be added
  // by hand.
  scene.RegisterTapName("SelectLevelScript/Title", title);

  // Copied out so that the action captures the pointer and not `p`, which belongs to the caller
  // and is gone when the button is pressed. It also means the back listener must already be in
  // Panels at this point.
  ListenBackButton* back = p.back;
  ui.RoundButton(panel, "ListenBackButton/BackHome", "icon_back", {-255.0F, 500.0F}, 88.0F,
                 [back] { back->BackHome(); });

  // Ten cells of 61 with nine gaps of 2 take 628 of the 640 width. Ten rows of 80 with nine gaps
  // take 818, exactly the height, so larger cells or more rows would spill out.
  SceneObject& gridObj = ui.Node("Grid", panel, {640.0F, 818.0F}, {0.0F, 5.0F});
  auto& grid = gridObj.AddComponent<engine::GridLayout>();
  grid.cellSize = {61.0F, 80.0F};
  grid.spacing = {2.0F, 2.0F};
  grid.columns = kSelectCols;
  auto& builder = gridObj.AddComponent<AddSelectItem>();
  builder.item = CellTemplate();
  builder.row = kSelectRows;
  builder.col = kSelectCols;
  builder.grid = &grid;
  // Names each cell by its index, so index 7 is reached as "SelectLevelScript/7". The callback
  // holds the scene by reference and so relies on the scene outliving the grid builder.
  builder.onItemBuilt = [&scene](ItemUnit& cell) {
    scene.RegisterTapName("SelectLevelScript/" + std::to_string(cell.index), cell.gameObject());
  };
  select.addScript = &builder;
}

void BuildHome(UiBuilder& ui, SceneObject& root, Panels& p, const DeploySettings& deploy) {
  SceneObject& panel = ui.Full("Home", root);
  auto& home = panel.AddComponent<StartGameScript>();
  p.home = &home;
  StartGameScript* s = &home;
  home.rateUrl = deploy.rateUrl;
  home.moreGamesUrl = deploy.moreGamesUrl;
  home.pageID = deploy.pageID;
  home.pageName = deploy.pageName;
  home.interstitialUnitB = deploy.interstitialB;

  SceneObject& title = ui.Node("Title", panel, {520.0F, 160.0F}, {0.0F, 300.0F});
  Image& titleImage = UiBuilder::Paint(title, UiBuilder::Picture("title"), kGold, false);
  // Without the title picture Paint has drawn a plain gold rectangle, and the name is written on
  // it as text.
  if (titleImage.sprite == nullptr) {
    ui.Label(title, "Text", "Tessit", {520.0F, 160.0F}, {0.0F, 0.0F}, 110.0F, kGold);
  }
  // The title grows from 0.85 to full size while fading in from invisible, over 0.6 seconds.
  auto& spread = title.AddComponent<UISpread>();
  spread.Duration = 0.6F;
  spread.fromScale = 0.85F;
  spread.toScale = 1.0F;
  spread.fromOpacity = 0.0F;
  spread.toOpacity = 1.0F;

  ui.WideButton(panel, "StartGameScript/StartPlayGame", "PLAY", {0.0F, 90.0F},
                [s] { s->StartPlayGame(); });
  ui.WideButton(panel, "StartGameScript/ContinueClick", "CONTINUE", {0.0F, -35.0F},
                [s] { s->ContinueClick(); });

  // The row of five buttons is 114 apart and each is 100 wide, which leaves gaps of 14 and puts
  // the outer edges at 278 either side of the centre.
  const float row = -185.0F;
  home.soundOnTexture = UiBuilder::Picture("icon_sound_on");
  home.SoundOffTexture = UiBuilder::Picture("icon_sound_off");
  home.musicOnTexture = UiBuilder::Picture("icon_music_on");
  home.musicOffTexture = UiBuilder::Picture("icon_music_off");
  home.soundImage = &ui.RoundButton(panel, "StartGameScript/SoundClick", "icon_sound_on",
                                    {-228.0F, row}, 100.0F, [s] { s->SoundClick(); });
  home.musicImage = &ui.RoundButton(panel, "StartGameScript/MusicClick", "icon_music_on",
                                    {-114.0F, row}, 100.0F, [s] { s->MusicClick(); });
  ui.RoundButton(panel, "StartGameScript/RateClick", "icon_rate", {0.0F, row}, 100.0F,
                 [s] { s->RateClick(); });
  ui.RoundButton(panel, "StartGameScript/MoreClick", "icon_more", {114.0F, row}, 100.0F,
                 [s] { s->MoreClick(); });
  ui.RoundButton(panel, "StartGameScript/FbClick", "icon_social", {228.0F, row}, 100.0F,
                 [s] { s->FbClick(); });
  ui.RoundButton(panel, "StartGameScript/ExitClick", "icon_exit", {0.0F, -320.0F}, 90.0F,
                 [s] { s->ExitClick(); });
}

// Builds one star of the win card, an empty slot with the full star on top, and returns the
// component that controls it. The scene keeps ownership.
StarControl& BigStar(UiBuilder& ui, SceneObject& card, Point2 pos, float size) {
  SceneObject& slot = ui.Node("Star", card, {size, size}, pos);
  UiBuilder::Paint(slot, UiBuilder::Picture("star_empty"), {0.3F, 0.3F, 0.45F, 1.0F}, false);
  SceneObject& filled = ui.Full("Filled", slot);
  UiBuilder::Paint(filled, UiBuilder::Picture("star_full"), kGold, false);
  auto& star = slot.AddComponent<StarControl>();
  star.starObj = &filled;
  return star;
}

// Confetti and little stars thrown over the win card as it lands; they take no taps.
void AddConfetti(UiBuilder& ui, SceneObject& panel) {
  constexpr Color kConfetti[] = {{1.0F, 0.36F, 0.28F, 1.0F}, {1.0F, 0.8F, 0.2F, 1.0F},
                                 {0.3F, 0.8F, 1.0F, 1.0F},   {0.5F, 0.9F, 0.4F, 1.0F},
                                 {0.95F, 0.5F, 0.85F, 1.0F}, {1.0F, 1.0F, 1.0F, 1.0F}};
  constexpr int kColours = static_cast<int>(std::size(kConfetti));
  const Texture* star = UiBuilder::Picture("star_small_full");
  SceneObject& layer = ui.Full("Confetti", panel);
  auto& shower = layer.AddComponent<WinConfetti>();
  // The shower waits as long as the card takes to slide in, so the pieces appear when it lands.
  // Using the win script's own constant keeps the two in step.
  shower.delay = WinScript::kSlideSeconds;
  shower.fromY = 250.0F;
  for (int k = 0; k < WinConfetti::kPieces; ++k) {
    // One piece in five is a star, starting with piece 0; the others take the palette in turn, so
    // piece 7 gets colour 1. If the star picture is missing, those pieces become coloured scraps
    // as well.
    const bool isStar = k % 5 == 0 && star != nullptr;
    SceneObject& bit =
        ui.Node("Bit", layer, isStar ? Point2{28.0F, 28.0F} : Point2{13.0F, 20.0F}, {0.0F, 0.0F});
    Image& img = isStar ? UiBuilder::Paint(bit, star, kGold, false)
                        : UiBuilder::Tint(bit, kConfetti[k % kColours], false);
    // The pieces are invisible and switched off until the shower uses them, so none shows at the
    // panel's centre beforehand.
    img.color.a = 0.0F;
    img.setEnabled(false);
    // Slot k is filled for every k below kPieces, so the array holds no null once the loop ends.
    shower.pieces[static_cast<std::size_t>(k)] = &img;
  }
}

void BuildWin(UiBuilder& ui, SceneObject& root, Panels& p, const DeploySettings& deploy) {
  SceneObject& panel = ui.Full("Win", root);
  auto& win = panel.AddComponent<WinScript>();
  p.win = &win;
  WinScript* s = &win;
  win.interstitialUnitA = deploy.interstitialA;
  win.interstitialUnitB = deploy.interstitialB;
  SceneObject& card = ui.CardPanel(panel, "LEVEL COMPLETE", kGold);
  // The script gets the card and not the panel, so it can move the card while the dimmed layer
  // stays in place.
  win.rec = &card.transform();
  ui.Label(card, "Caption", "Level", {300.0F, 44.0F}, {0.0F, 180.0F}, 32.0F, kSoft);
  win.lvText = &ui.Label(card, "Number", "", {300.0F, 80.0F}, {0.0F, 130.0F}, 72.0F);
  win.star1 = &BigStar(ui, card, {-150.0F, -10.0F}, 120.0F);
  // The middle star is larger and 20 higher than its neighbours. It spans -70 to 70 and the side
  // stars start at 90, so the gaps are 20.
  win.star2 = &BigStar(ui, card, {0.0F, 10.0F}, 140.0F);
  win.star3 = &BigStar(ui, card, {150.0F, -10.0F}, 120.0F);
  ui.RoundButton(card, "WinScript/HomeButton", "icon_home", {-100.0F, -200.0F}, 110.0F,
                 [s] { s->HomeButton(); });
  ui.RoundButton(card, "WinScript/ContinueButton", "icon_next", {100.0F, -200.0F}, 110.0F,
                 [s] { s->ContinueButton(); });
  // Added after the card, so the confetti is drawn over it. Because the pieces take no taps, the
  // card's buttons still work beneath them.
  AddConfetti(ui, panel);
}

void BuildLost(UiBuilder& ui, SceneObject& root, Panels& p, const DeploySettings& deploy) {
  SceneObject& panel = ui.Full("Lost", root);
  // Follows the win panel's layout, with a message where the stars would be. Here too the script
  // receives the card's transform and the level text to fill in.
  auto& lost = panel.AddComponent<LostScript>();
  p.lost = &lost;
  LostScript* s = &lost;
  lost.interstitialUnitA = deploy.interstitialA;
  SceneObject& card = ui.CardPanel(panel, "TIME'S UP", {1.0F, 0.55F, 0.45F, 1.0F});
  lost.rec = &card.transform();
  ui.Label(card, "Caption", "Level", {300.0F, 44.0F}, {0.0F, 180.0F}, 32.0F, kSoft);
  lost.lvText = &ui.Label(card, "Number", "", {300.0F, 80.0F}, {0.0F, 130.0F}, 72.0F);
  ui.Label(card, "Message", "The clock ran out.\nTry again?", {480.0F, 120.0F}, {0.0F, -10.0F},
           34.0F, kSoft);
  ui.RoundButton(card, "LostScript/HomeButton", "icon_home", {-100.0F, -200.0F}, 110.0F,
                 [s] { s->HomeButton(); });
  ui.RoundButton(card, "LostScript/TryAgainButton", "icon_restart", {100.0F, -200.0F}, 110.0F,
                 [s] { s->TryAgainButton(); });
}

// Uses the same dimmed card as the end panels, but its script is given neither the card nor a
// level text, since nothing on it depends on the level.
void BuildPause(UiBuilder& ui, SceneObject& root, Panels& p) {
  SceneObject& panel = ui.Full("Pause", root);
  auto& pause = panel.AddComponent<PauseScript>();
  p.pause = &pause;
  PauseScript* s = &pause;
  SceneObject& card = ui.CardPanel(panel, "PAUSED", kGold);
  ui.WideButton(card, "PauseScript/UnPause", "RESUME", {0.0F, 60.0F}, [s] { s->UnPause(); });
  ui.RoundButton(card, "PauseScript/Restart", "icon_restart", {-100.0F, -150.0F}, 110.0F,
                 [s] { s->Restart(); });
  ui.RoundButton(card, "PauseScript/GoHome", "icon_home", {100.0F, -150.0F}, 110.0F,
                 [s] { s->GoHome(); });
}

FaderControl& BuildFader(UiBuilder& ui, SceneObject& root) {
  SceneObject& cover = ui.Full("Fader", root);
  Image& image = UiBuilder::Tint(cover, kCover, true);
  // Starts switched off so that it neither covers the view nor swallows taps. While enabled it
  // blocks input to the screens below, and the `switching` hook reads this same flag to tell that
  // a fade is running.
  image.setEnabled(false);
  auto& fader = cover.AddComponent<FaderControl>();
  fader.image = &image;
  fader.durationFade = kFadeIn;
  fader.durationFadeOut = kFadeOut;
  return fader;
}

Panels BuildMainCanvas(engine::Scene& scene, const DeploySettings& deploy) {
  UiBuilder ui(scene);
  SceneObject& root = scene.CreateUiObject("MainCanvas", nullptr);
  root.AddComponent<engine::Canvas>();
  Panels p;
  p.canvas = &root.AddComponent<MainCanvas>();
  p.canvas->interstitialUnitA = deploy.interstitialA;
  // Stored before the panels are built because BuildSelect copies this pointer into its back
  // button.
  p.back = &root.AddComponent<ListenBackButton>();

  // Drawn in this order: background, in-game panel, level select, home, end panels, pause,
  // the fade's cover on top.
  SceneObject& background = ui.Full("Background", root);
  UiBuilder::Paint(background, UiBuilder::Picture("background"), {0.1F, 0.2F, 0.35F, 1.0F}, true);
  auto& backGround = background.AddComponent<BackGroundScript>();
  BuildInGame(ui, root, p);
  BuildSelect(scene, ui, root, p);
  BuildHome(ui, root, p, deploy);
  BuildWin(ui, root, p, deploy);
  BuildLost(ui, root, p, deploy);
  BuildPause(ui, root, p);
  FaderControl& fader = BuildFader(ui, root);
  // The scene starts as the first reset leaves it: background and home panel shown.
  for (engine::Component* panel :
       {static_cast<engine::Component*>(p.ingame), static_cast<engine::Component*>(p.select),
        static_cast<engine::Component*>(p.win), static_cast<engine::Component*>(p.lost),
        static_cast<engine::Component*>(p.pause)}) {
    // The panels are hidden only after they are complete. The casts in the list give five
    // different script types one common element type for the loop; the home panel is left out and
    // so stays visible.
    panel->gameObject().SetActive(false);
  }

  MainCanvas& canvas = *p.canvas;
  canvas.backGroundScript = &backGround;
  canvas.inGameScript = p.ingame;
  canvas.startGameScript = p.home;
  canvas.winScript = p.win;
  canvas.lostScript = p.lost;
  canvas.pauseScript = p.pause;
  canvas.faderScript = &fader;
  canvas.selectLevelScript = p.select;
  // The root is finished once, after all panels are attached, hidden where needed and wired to the
  // canvas, so nothing below it is half built at that moment.
  scene.FinishBuild(root);
  return p;
}

}  // namespace

GameHooks BuildMainScene(engine::Runtime& runtime) {
  // Must come first: components enter themselves in the statics as they are created, so a later
  // reset would wipe the new scene's entries.
  ResetGameStatics();
  engine::Scene& scene = runtime.scene();
  const DeploySettings deploy = DeploySettings::LoadFromAssets();

  engine::Camera& cam = BuildCamera(scene);
  BuildBackdrop(scene, cam);

  SceneObject& registryObj = scene.CreateObject("MainObjControl");
  // Made ahead of the board, which is handed this registry. Its typeWater and barScript fields are
  // filled further down, once those objects exist.
  auto& registry = registryObj.AddComponent<MainObjControl>();
  registryObj.AddComponent<ScreenAwake>();
  scene.FinishBuild(registryObj);

  BoardSceneParts board = BuildBoardScene(scene, cam, registry);
  // Set after the board is built, so this scene's share of the view's width replaces whatever
  // value the creator had.
  board.cuberCreater->screenDefault = kBoardWidthShare;

  SceneObject& waterObj = scene.CreateObject("TypeWater");
  registry.typeWater = &waterObj.AddComponent<TypeWater>();
  scene.FinishBuild(waterObj);

  bar& timer = BuildTimerBar(scene, cam);
  registry.barScript = &timer;

  // The sound player comes before the main canvas: its first frame sets the music volume, and
  // the canvas's first reset then applies the stored switch over it.
  BuildAudio(scene);
  BuildAds(scene, deploy);
  BuildMainCanvas(scene, deploy);

  // The callback outlives this function, so it captures a plain pointer to the bar and asks for
  // the stars at the moment of the win.
  bar* timerPtr = &timer;
  board.typeAction->outcome.getStar = [timerPtr] { return timerPtr->GetStar(); };
  // Looks the canvas up when the level is won instead of capturing it. It does not check for null,
  // so it may run only while a main canvas with a win script exists.
  board.typeAction->outcome.gameWin = [](int stars) {
    MainCanvas::mainCanvas->winScript->GameWin(stars);
  };

  GameHooks hooks;
  hooks.dump = [](engine::JsonWriter& out) { WriteGameDump(out); };
  // Holds the runtime by reference, so the hooks must not be used after the runtime is gone.
  hooks.pressCell = [&runtime](int r, int c, std::string* why) {
    return PressCell(runtime, r, c, why);
  };
  // Captures nothing and checks each link, so with no canvas, fader or image it simply answers
  // false. The sign of a fade is that the cover image is enabled, whatever its current alpha.
  hooks.switching = [] {
    const MainCanvas* canvas = MainCanvas::mainCanvas;
    const FaderControl* fader = canvas != nullptr ? canvas->faderScript : nullptr;
    return fader != nullptr && fader->image != nullptr && fader->image->enabled();
  };
  return hooks;
}
