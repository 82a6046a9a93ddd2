#pragma once
// The tile face shader "Unlit/TesselShader": the face picture unlit, "_Value" (0 at rest, up
// to 0.5 when selected) shown as a warm glow over the face and a gold border.
inline constexpr const char* kTesselShaderName = "Unlit/TesselShader";

// Registers the face shader with the engine; harmless when done again.
void RegisterTesselShader();
