/*
 * Assembles the board part of a scene in code: camera pose, background grid, templates for tiles,
 * lines and bursts, and the components that use them. BuildBoardScene wires these together with
 * plain pointers and puts them in the registry it is given. PreloadBoard and PressCell look the
 * board up through MainObjControl::main, so that must be the filled registry before they can do
 * anything. Each template makes its meshes once and shares them among its instances, while
 * materials are set up per object. PressCell turns a cell into a canvas point and sends a pointer
 * press there once it knows the tile would be hit.
 */
#include "scene/BoardScene.h"

#include <cmath>
#include <memory>
#include <optional>

#include "board/TypeAction.h"
#include "effects/BoomControl.h"
#include "effects/BurstSparkle.h"
#include "effects/CreaterMesh.h"
#include "effects/LineGlow.h"
#include "effects/OrangeMest.h"
#include "effects/PairFailFlash.h"
#include "level/CuberCreater.h"
#include "level/MatControl.h"
#include "platform/core/Runtime.h"
#include "platform/core/RuntimeConfig.h"
#include "platform/core/Scene.h"
#include "platform/core/Services.h"
#include "platform/services/Resources.h"
#include "platform/ui/Render.h"
#include "screens/MainObjControl.h"
#include "tiles/Tessel.h"

namespace {

// Board size in cells, margins included: 8 x 12 tiles.
constexpr int kNumberRow = 10;
// The margin is one cell on each side, so code that needs the playable size subtracts 2: 10 - 2 =
// 8 and 14 - 2 = 12.
constexpr int kNumberCol = 14;
constexpr float kScreenDefault = 0.9F;

// Camera.
constexpr float kPitch = 65.0F;
constexpr float kOrthoSize = 7.4F;
constexpr float kCameraHeight = 20.0F;
// Where the view axis meets the ground: a little beyond the board centre, so the board sits
// slightly low, leaving the taller top bar its room.
constexpr float kLookAtZ = 0.2F;

// Tile look, in the tile's own space (scaled 0.48 x 0.48 x 0.15 by the level builder): a body
// of 2 x 2 x 2 local units, the face quad just above its top.
constexpr float kBodyHalf = 1.0F;
constexpr float kFaceHalf = 0.94F;
// The body's top is at 1.0, so the face floats 0.02 above it and the two do not share a plane.
// With the tile's 0.15 scale along z the gap shrinks to 0.003.
constexpr float kFaceLift = 1.02F;

constexpr engine::Color kLineColor{1.0F, 0.93F, 0.3F, 1.0F};
constexpr engine::Color kWood{0.93F, 0.82F, 0.62F, 1.0F};

// Builds a cube reaching `half` from its centre on each axis. Every face has four vertices of its
// own, 24 in all, because neighbouring faces need different texture coordinates and shades at the
// corners they share.
std::shared_ptr<const engine::Mesh> MakeBox(float half, bool shaded) {
  auto mesh = std::make_shared<engine::Mesh>();
  // Each face: normal axis, its sign, and a shade for the sides.
  struct Face {
    engine::Point3 n;
    engine::Point3 a;  // first in-plane axis
    engine::Point3 b;  // second in-plane axis
    float shade;
  };
  const Face faces[6] = {
      {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}, 1.0F},    // top of a tile
      {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}, 0.45F},   // bottom
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}, 0.78F},    // front side, facing the viewer
      {{0, -1, 0}, {-1, 0, 0}, {0, 0, 1}, 0.6F},   // back side
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 0.68F},    // right side
      {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}, 0.68F},  // left side
  };
  for (const Face& f : faces) {
    // Index of this face's first vertex: 0, 4, 8 and so on up to 20. The triangle indices below
    // count from it.
    const int base = static_cast<int>(mesh->vertices.size());
    const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (const auto& k : corners) {
      // For the top face, corner {-1, -1} gives (0,0,1) - (1,0,0) - (0,-1,0) = (-1, 1, 1), then
      // scaled by half.
      mesh->vertices.push_back((f.n + f.a * k[0] + f.b * k[1]) * half);
      // Maps the corner signs to texture coordinates: -1 becomes 0 and 1 becomes 1, so each face
      // shows the whole picture.
      mesh->uv.push_back({(k[0] + 1.0F) * 0.5F, (k[1] + 1.0F) * 0.5F});
      const float s = shaded ? f.shade : 1.0F;
      mesh->colors.push_back({s, s, s, 1.0F});
    }
    const int tri[6] = {0, 1, 2, 0, 2, 3};
    for (const int t : tri) {
      mesh->triangles.push_back(base + t);
    }
  }
  return mesh;
}

// The tile face: the picture's up runs along the tile's local -y, which the tile's turn of
// -90 degrees about x points away from the viewer.
std::shared_ptr<const engine::Mesh> MakeFace() {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->vertices = {{-kFaceHalf, kFaceHalf, kFaceLift},
                    {-kFaceHalf, -kFaceHalf, kFaceLift},
                    {kFaceHalf, -kFaceHalf, kFaceLift},
                    {kFaceHalf, kFaceHalf, kFaceLift}};
  mesh->uv = {{0.0F, 0.0F}, {0.0F, 1.0F}, {1.0F, 1.0F}, {1.0F, 0.0F}};
  mesh->triangles = {0, 1, 2, 0, 2, 3};
  return mesh;
}

// A flat unit quad in its local x-y plane.
std::shared_ptr<const engine::Mesh> MakeQuad() {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->vertices = {
      {-0.5F, -0.5F, 0.0F}, {-0.5F, 0.5F, 0.0F}, {0.5F, 0.5F, 0.0F}, {0.5F, -0.5F, 0.0F}};
  mesh->uv = {{0.0F, 0.0F}, {0.0F, 1.0F}, {1.0F, 1.0F}, {1.0F, 0.0F}};
  mesh->triangles = {0, 1, 2, 0, 2, 3};
  return mesh;
}

// A flat unit quad in its local x-z plane (lying in the board's plane).
std::shared_ptr<const engine::Mesh> MakeFlatQuad() {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->vertices = {
      {-0.5F, 0.0F, -0.5F}, {-0.5F, 0.0F, 0.5F}, {0.5F, 0.0F, 0.5F}, {0.5F, 0.0F, -0.5F}};
  mesh->uv = {{0.0F, 0.0F}, {0.0F, 1.0F}, {1.0F, 1.0F}, {1.0F, 0.0F}};
  mesh->triangles = {0, 1, 2, 0, 2, 3};
  return mesh;
}

// A see-through overlay showing `picture` tinted by its colour (alpha 0 until an effect
// lights it).
engine::SceneObject& Glowing(engine::Scene& scene, std::string_view name, engine::Transform* parent,
                             std::shared_ptr<const engine::Mesh> mesh, std::string_view picture,
                             int order) {
  engine::SceneObject& obj = scene.CreateObject(name, parent);
  auto& renderer = obj.AddComponent<engine::MeshRenderer>();
  renderer.sharedMesh = std::move(mesh);
  renderer.sortingOrder = order;
  renderer.overlay = true;
  const engine::Texture* tex = engine::resources().LoadTexture(picture);
  // Without the picture the overlay falls back to a plain coloured quad, so the effect using it
  // still has something to light.
  engine::Material look(engine::Shader::Find(tex != nullptr ? "Unlit/Texture" : "Unlit/Color"));
  look.SetTexture("_MainTex", tex);
  look.SetColor("_Color", {1.0F, 1.0F, 1.0F, 0.0F});
  renderer.setSharedMaterial(&look);
  // Called for its effect, not its result: the renderer gets a material of its own, so fading one
  // overlay leaves the others alone.
  renderer.material();
  return obj;
}

// Gives a renderer a material of its own made from `look`.
void OwnLook(engine::MeshRenderer& renderer, engine::Material& look) {
  renderer.setSharedMaterial(&look);
  renderer.material();
}

// Applied to each tile as the template builds it, so these values replace whatever the component
// starts with.
void TuneTile(Tessel& t) {
  t.durationColor = 0.35F;
  t.speedMove = 12.0F;
  t.duration = 0.12F;
  t.durationPressDown = 0.05F;
  t.toUp = 0.45F;
  t.toDown = -0.1F;
  t.toUpFind = 0.6F;
  t.waiterTimeToMve = 0.05F;
  t.targetDownY = -0.18F;
}

// The meshes are captured as shared pointers and live as long as the template does. `side` is
// captured as a plain pointer, so the texture must outlive the template; it may be null, which
// selects the wood look.
engine::Template TileTemplate(const engine::Texture* side) {
  std::shared_ptr<const engine::Mesh> body = MakeBox(kBodyHalf, true);
  std::shared_ptr<const engine::Mesh> face = MakeFace();
  return engine::Template([body, face, side](engine::Scene& scene) -> engine::SceneObject& {
    engine::SceneObject& tile = scene.CreateObject("Tessel");
    auto& bodyRenderer = tile.AddComponent<engine::MeshRenderer>();
    bodyRenderer.sharedMesh = body;
    // The side shades MakeBox stored as vertex colours are meant for the vertex-colour shader,
    // which is chosen when there is no side picture.
    engine::Material look(
        engine::Shader::Find(side != nullptr ? "Unlit/Texture" : "Unlit/VertexColor"));
    look.SetTexture("_MainTex", side);
    look.SetColor("_Color", side != nullptr ? engine::Color{} : kWood);
    OwnLook(bodyRenderer, look);
    auto& collider = tile.AddComponent<engine::BoxCollider>();
    // Twice the half size on each axis, the same box as the visible body. It sits on the tile's
    // root object, the object PressCell expects to be hit.
    collider.size = {2.0F * kBodyHalf, 2.0F * kBodyHalf, 2.0F * kBodyHalf};
    TuneTile(tile.AddComponent<Tessel>());
    // The face is a child with a renderer of its own, so its picture can differ from tile to tile
    // while the body looks the same. No material is set on it here.
    engine::SceneObject& faceObj = scene.CreateObject("Face", &tile.transform());
    auto& faceRenderer = faceObj.AddComponent<engine::MeshRenderer>();
    faceRenderer.sharedMesh = face;
    // The sorting orders form a ladder: 1 for tile faces, 2 for lines and fail flashes, 3 for
    // bursts. A new overlay has to be fitted into it.
    faceRenderer.sortingOrder = 1;
    return tile;
  });
}

engine::Template LineTemplate() {
  // Half of 0.5 makes a cube with edges of 1, so a piece's scale is directly its size. It is
  // unshaded, because the line is one flat colour.
  std::shared_ptr<const engine::Mesh> cube = MakeBox(0.5F, false);
  std::shared_ptr<const engine::Mesh> flat = MakeFlatQuad();
  return engine::Template([cube, flat](engine::Scene& scene) -> engine::SceneObject& {
    engine::SceneObject& piece = scene.CreateObject("Line");
    auto& renderer = piece.AddComponent<engine::MeshRenderer>();
    renderer.sharedMesh = cube;
    renderer.sortingOrder = 2;
    // The line runs through the cells of the tiles it joins: it is drawn over them.
    renderer.overlay = true;
    engine::Material look(engine::Shader::Find("Unlit/Color"));
    look.SetColor("_Color", kLineColor);
    OwnLook(renderer, look);
    auto& glow = piece.AddComponent<LineGlow>();
    // The glow keeps pointers to renderers on this piece and its two children. They are set on
    // each instance, so pieces do not drive each other's glow.
    glow.core = &renderer;
    glow.lineColor = kLineColor;
    glow.halo = Glowing(scene, "Halo", &piece.transform(), flat, "ui/glow_band.png", 2)
                    .GetComponent<engine::MeshRenderer>();
    glow.spark = Glowing(scene, "Spark", &piece.transform(), flat, "ui/glow.png", 2)
                     .GetComponent<engine::MeshRenderer>();
    return piece;
  });
}

// Two overlays shaped like a tile's face that flash red over a pair that could not be removed.
PairFailFlash& BuildPairFailFlash(engine::Scene& scene) {
  engine::SceneObject& obj = scene.CreateObject("PairFailFlash");
  auto& flash = obj.AddComponent<PairFailFlash>();
  auto mesh = std::make_shared<engine::Mesh>();
  // Comes to 1.06 in tile units, above the face quad at 1.02, so the flash lies over the picture.
  constexpr float kOver = kFaceLift + 0.04F;
  mesh->vertices = {{-kBodyHalf, kBodyHalf, kOver},
                    {-kBodyHalf, -kBodyHalf, kOver},
                    {kBodyHalf, -kBodyHalf, kOver},
                    {kBodyHalf, kBodyHalf, kOver}};
  mesh->uv = {{0.0F, 0.0F}, {0.0F, 1.0F}, {1.0F, 1.0F}, {1.0F, 0.0F}};
  mesh->triangles = {0, 1, 2, 0, 2, 3};
  // The loop variable is a reference to the pointer, so each new overlay is stored straight into
  // its slot of flash.flashes.
  for (engine::SceneObject*& overlay : flash.flashes) {
    overlay = &Glowing(scene, "Flash", nullptr, mesh, "ui/tile_flash.png", 2);
    // Switched off from the start, as there is no failed pair to mark yet.
    overlay->SetActive(false);
    scene.FinishBuild(*overlay);
  }
  scene.FinishBuild(obj);
  return flash;
}

engine::Template BoomTemplate() {
  std::shared_ptr<const engine::Mesh> quad = MakeQuad();
  return engine::Template([quad](engine::Scene& scene) -> engine::SceneObject& {
    engine::SceneObject& root = scene.CreateObject("Boom");
    // Lying in the board's plane, the picture's up pointing away from the viewer.
    root.transform().setLocalEulerAngles({90.0F, 0.0F, 0.0F});
    root.transform().setLocalScale({0.9F, 0.9F, 0.9F});
    auto& shine = root.AddComponent<BurstSparkle>();
    auto& burst = root.AddComponent<OrangeMest>();
    burst.unit = 0.33F;
    burst.duration = 0.5F;
    burst.speedRange = 1.5F;
    burst.JumpHeightMin = 0.5F;
    burst.jumpHeightMax = 1.2F;
    burst.JumpTimeMin = 0.2F;
    burst.JumpTimeMax = 0.4F;
    // Makes all the burst's pieces up front and records each one's transform and renderer under
    // the same index k, so the two lists must stay in step.
    for (int k = 0; k < OrangeMest::kPieces; ++k) {
      engine::SceneObject& piece = scene.CreateObject("Piece", &root.transform());
      auto& renderer = piece.AddComponent<engine::MeshRenderer>();
      renderer.sortingOrder = 3;
      // The pieces fly over the neighbouring tiles.
      renderer.overlay = true;
      // Parts are numbered from 1 while the lists count from 0: the piece in slot 0 is part 1.
      piece.AddComponent<CreaterMesh>().part = k + 1;
      burst.listTrans[k] = &piece.transform();
      burst.listRender[k] = &renderer;
    }
    // Over the pieces as they leave: the flash where the tile stood, then the sparkles.
    shine.flash = Glowing(scene, "Flash", &root.transform(), quad, "ui/glow.png", 3)
                      .GetComponent<engine::MeshRenderer>();
    for (engine::MeshRenderer*& sparkle : shine.sparkles) {
      sparkle = Glowing(scene, "Sparkle", &root.transform(), quad, "ui/sparkle.png", 3)
                    .GetComponent<engine::MeshRenderer>();
    }
    return root;
  });
}

// Looks the board up on each call instead of caching it, and gives nullptr when there is no
// registry or no board in it.
TypeAction* Board() {
  return MainObjControl::main != nullptr ? MainObjControl::main->typeAction : nullptr;
}

}  // namespace

void PlaceBoardCamera(engine::Camera& camera) {
  camera.orthographicSize = kOrthoSize;
  camera.aspect = engine::runtimeConfig().viewAspect();
  engine::Transform& t = camera.transform();
  t.setLocalEulerAngles({kPitch, 0.0F, 0.0F});
  // Steps back from the look-at point along z by height times the tangent of the angle from the
  // vertical: 20 * tan(25°) is about 9.33, so z is about 0.2 - 9.33 = -9.13. Changing pitch or
  // height moves the camera but keeps the view axis on the same ground point.
  t.setPosition({0.0F, kCameraHeight,
                 kLookAtZ - kCameraHeight * std::tan((90.0F - kPitch) * engine::kDegToRad)});
}

BoardSceneParts BuildBoardScene(engine::Scene& scene, engine::Camera& camera,
                                MainObjControl& registry) {
  // A main camera set earlier is kept, even when it is not the `camera` passed in.
  if (scene.mainCamera() == nullptr) {
    scene.setMainCamera(&camera);
  }
  BoardSceneParts parts;

  // The background grid lies flat under the tiles; the screen fit stretches it along x.
  engine::SceneObject& bg = scene.CreateObject("BoardGrid");
  bg.transform().setLocalPosition({0.0F, -0.27F, 0.0F});
  bg.transform().setLocalEulerAngles({90.0F, 0.0F, 0.0F});
  // Gives 8.4 by 12.4: the 8 x 12 tiles plus 0.2 on each side. The turn of 90 degrees about x lays
  // the quad flat, so its second scale runs along the board's depth.
  bg.transform().setLocalScale(
      {static_cast<float>(kNumberRow - 2) + 0.4F, static_cast<float>(kNumberCol - 2) + 0.4F, 1.0F});
  auto& bgRenderer = bg.AddComponent<engine::MeshRenderer>();
  bgRenderer.sharedMesh = MakeQuad();
  const engine::Texture* bgPicture = engine::resources().LoadTexture("ui/board_bg.png");
  engine::Material bgLook(
      engine::Shader::Find(bgPicture != nullptr ? "Unlit/Texture" : "Unlit/Color"));
  bgLook.SetTexture("_MainTex", bgPicture);
  bgLook.SetColor("_Color",
                  bgPicture != nullptr ? engine::Color{} : engine::Color{0.1F, 0.12F, 0.2F, 0.6F});
  OwnLook(bgRenderer, bgLook);
  parts.bgGrid = &bg;

  engine::SceneObject& root = scene.CreateObject("Board");
  auto& creater = root.AddComponent<CuberCreater>();
  creater.numberRow = kNumberRow;
  creater.numberCol = kNumberCol;
  creater.screenDefault = kScreenDefault;
  creater.bgGiridTrans = &bg.transform();
  creater.pkcTemplate = TileTemplate(engine::resources().LoadTexture("ui/tile_side.png"));
  auto& board = root.AddComponent<TypeAction>();
  board.cuberCreater = &creater;
  board.lineTemplate = LineTemplate();
  parts.boardRoot = &root;
  parts.cuberCreater = &creater;
  parts.typeAction = &board;

  PairFailFlash& failFlash = BuildPairFailFlash(scene);
  // The callback holds the flash by reference, so the PairFailFlash component must exist for as
  // long as the board can report a failed pair.
  board.outcome.failedPair = [&failFlash](engine::SceneObject* first, engine::SceneObject* second) {
    failFlash.Show(first, second);
  };

  engine::SceneObject& pool = scene.CreateObject("BoomControl");
  auto& boom = pool.AddComponent<BoomControl>();
  boom.boomTemplate = BoomTemplate();
  parts.boomControl = &boom;

  registry.cubeCreater = &creater;
  registry.typeAction = &board;
  registry.boomControl = &boom;

  // Finished last, so the creation hooks run when the fields, templates and registry entries above
  // are already in place.
  scene.FinishBuild(bg);
  scene.FinishBuild(root);
  scene.FinishBuild(pool);
  return parts;
}

void PreloadBoard() {
  MainObjControl* reg = MainObjControl::main;
  // Does nothing when the board is not registered, so it can be called in a scene without one.
  if (reg == nullptr || reg->cubeCreater == nullptr || reg->typeAction == nullptr) {
    return;
  }
  // The steps run in order: the face materials are listed, then the tiles are made, and the board
  // controller's PreLoad comes last, when both are there.
  MatControl::SetListMat();
  reg->cubeCreater->CreateTessel();
  reg->typeAction->PreLoad();
}

bool PressCell(engine::Runtime& runtime, int r, int c, std::string* why) {
  // Stores the reason when the caller wants one and returns false, so each check below can leave
  // with a single return. `why` may be null.
  auto fail = [why](std::string reason) {
    if (why != nullptr) {
      *why = std::move(reason);
    }
    return false;
  };
  const TypeAction* board = Board();
  if (board == nullptr || board->listTessel == nullptr) {
    return fail("no board");
  }
  // Must come before the grid is indexed with r and c, which are the caller's raw numbers.
  if (!board->Inside(r, c)) {
    return fail("cell outside the board");
  }
  engine::SceneObject* tile = (*board->listTessel)(r, c);
  if (tile == nullptr) {
    return fail("no tile in that cell");
  }
  // A removed tile can still have its object in the grid, switched off, so a non-null entry is not
  // enough.
  if (!tile->activeInHierarchy()) {
    return fail("the tile in that cell is removed");
  }
  const engine::Camera* cam = runtime.scene().mainCamera();
  if (cam == nullptr) {
    return fail("no camera");
  }
  const engine::Point3 onCanvas = cam->WorldToCanvas(tile->transform().position());
  const engine::Point2 point{onCanvas.x, onCanvas.y};
  const auto& view = engine::runtimeConfig();
  // The edges count as inside: x = 0 and x = viewWidth both pass. The tile's centre decides, so a
  // tile partly in view is refused if its centre is out.
  if (point.x < 0.0F || point.x > static_cast<float>(view.viewWidth) || point.y < 0.0F ||
      point.y > static_cast<float>(view.viewHeight)) {
    return fail("the tile is off the screen");
  }
  // UI is tested before the world, because a panel or button over the tile would take the press
  // instead.
  if (engine::SceneObject* ui = runtime.HitUi(point)) {
    return fail("covered by " + ui->name());
  }
  engine::SceneObject* hit = runtime.HitWorld(point);
  // Compares the object itself, so a neighbouring tile or an effect in front of the centre makes
  // the press fail and is named in the reason.
  if (hit != tile) {
    return fail(hit != nullptr ? "another object is in front: " + hit->name() : "not hit");
  }
  // Down and up at the same point make a tap that goes through the normal input path. True means
  // the press was sent, not that the board accepted it.
  engine::input().PointerDown(point);
  engine::input().PointerUp(point);
  return true;
}
