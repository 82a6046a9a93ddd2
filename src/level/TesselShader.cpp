/*
 * Describes the look of the tile face shader, a picture with a highlight driven by "_Value", and
 * registers it under the name MatControl looks up.
 */
#include "level/TesselShader.h"

#include "platform/ui/Render.h"

void RegisterTesselShader() {
  engine::ShaderLook look;
  look.texture = true;
  look.highlighted = true;
  engine::HighlightLook& h = look.highlight;
  h.parameter = "_Value";
  h.glow = {1.0F, 245.0F / 255.0F, 170.0F / 255.0F, 1.0F};
  h.rim = {1.0F, 190.0F / 255.0F, 40.0F / 255.0F, 1.0F};
  h.glowGain = 1.2F;
  h.rimGain = 2.0F;
  h.rimWidth = 0.1F;
  h.max = 0.5F;
  engine::Shader::Register(kTesselShaderName, look);
}
