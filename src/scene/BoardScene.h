#pragma once
// The board part of the main scene: the board root with the level builder and the board
// controller, the background grid, the tile, line and burst templates and the burst pool;
// plus the board's part of the script interface (press by cell).
#include <string>

namespace engine {
class Camera;
class Runtime;
class Scene;
class SceneObject;
}  // namespace engine

class BoomControl;
class CuberCreater;
class MainObjControl;
class TypeAction;

struct BoardSceneParts {
  engine::SceneObject* boardRoot = nullptr;
  engine::SceneObject* bgGrid = nullptr;
  CuberCreater* cuberCreater = nullptr;
  TypeAction* typeAction = nullptr;
  BoomControl* boomControl = nullptr;
};

// Orthographic, pitched 65 degrees down, the board between the top bar and the banner area
// of the 640 x 1136 view.
void PlaceBoardCamera(engine::Camera& camera);

// Builds the board objects and templates, runs their creation hooks and registers the level
// builder, the board controller and the burst pool in `registry`. The camera becomes the
// scene's main camera if it has none; the screen fit reads it.
BoardSceneParts BuildBoardScene(engine::Scene& scene, engine::Camera& camera,
                                MainObjControl& registry);

// What the main canvas loads on its first frame for the board: face materials, tiles and
// screen fit, grids and line pieces.
void PreloadBoard();

// The script's `press R C`: a real press on the tile object sitting in cell R, C now. False,
// with the reason, when nothing pressable is there.
bool PressCell(engine::Runtime& runtime, int r, int c, std::string* why);
