/*
 * Hands out face materials and keeps the returned ones in one queue per face number, so a later
 * request for that face reuses one before a new one is made. SetListMat sizes the queues from the
 * loaded pictures and has to run before the first GetMat. A handed-out pointer stays valid only
 * until SetListMat or Clear empties owned_.
 */
#include "level/MatControl.h"

#include <algorithm>

#include "level/TesselShader.h"
#include "platform/core/Services.h"
#include "platform/services/Resources.h"

std::vector<std::deque<engine::Material*>> MatControl::materials;
std::vector<const engine::Texture*> MatControl::textures;
const engine::Shader* MatControl::myShader = nullptr;
std::vector<std::unique_ptr<engine::Material>> MatControl::owned_;

void MatControl::SetListMat() {
  textures = engine::resources().LoadAll("Images");
  materials.assign(textures.size(), {});
  owned_.clear();
  myShader = engine::Shader::Find(kTesselShaderName);
}

void MatControl::Clear() {
  materials.clear();
  textures.clear();
  owned_.clear();
  myShader = nullptr;
}

engine::Material* MatControl::GetMat(int number) {
  // A number without a queue also ends in CreateMat: with 36 pictures, GetMat(36) returns a new
  // material that has no picture.
  if (number < 0 || number >= static_cast<int>(materials.size()) || materials[number].empty()) {
    return CreateMat(number);
  }
  engine::Material* mat = materials[number].front();
  materials[number].pop_front();
  return mat;
}

engine::Material* MatControl::CreateMat(int number) {
  owned_.push_back(std::make_unique<engine::Material>(myShader));
  engine::Material* mat = owned_.back().get();
  // A face the image set lacks gets a material without a picture.
  const bool known = number >= 0 && number < static_cast<int>(textures.size());
  mat->SetTexture("_MainTex", known ? textures[number] : nullptr);
  mat->SetFloat("_Value", 0.0F);
  return mat;
}

void MatControl::SetMat(engine::Material* mat, int number) {
  // Without a queue for its number the material is not reused, but owned_ still holds it.
  if (mat == nullptr || number < 0 || number >= static_cast<int>(materials.size())) {
    return;
  }
  // A material handed back twice would later be given to two tiles at once.
  auto& idle = materials[number];
  if (std::find(idle.begin(), idle.end(), mat) == idle.end()) {
    idle.push_back(mat);
  }
  mat->SetFloat("_Value", 0.0F);
}
