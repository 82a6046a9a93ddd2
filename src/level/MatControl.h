#pragma once
// The face image set and the face materials, recycled per face number from level to level.
// Static state only; the materials are owned here and handed out by pointer.
#include <deque>
#include <memory>
#include <vector>

#include "platform/ui/Render.h"

class MatControl {
 public:
  // Idle materials of each face, first handed back first.
  static std::vector<std::deque<engine::Material*>> materials;
  // Entry i is the picture of face i.
  static std::vector<const engine::Texture*> textures;
  static const engine::Shader* myShader;

  // Loads the "Images" folder and prepares an empty list per face. Drops every material made
  // before, so it runs once per scene, before any tile takes a material.
  static void SetListMat();
  // A material showing face `number`, idle or new.
  static engine::Material* GetMat(int number);
  static engine::Material* CreateMat(int number);
  // Takes `mat` back as an idle material of face `number`, highlight off.
  static void SetMat(engine::Material* mat, int number);

  // Forgets every face picture and material (before a new scene).
  static void Clear();

  // Every material ever made (owned), for inspection.
  [[nodiscard]] static std::size_t MadeCount() { return owned_.size(); }

 private:
  static std::vector<std::unique_ptr<engine::Material>> owned_;
};
