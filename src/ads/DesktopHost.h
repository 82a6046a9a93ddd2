#pragma once
// The desktop stand-in for the host application's helper class: registered under the class
// name the device links call.
namespace engine {
class HostBridge;
class Scene;
}  // namespace engine

// Registers the desktop helper class on `bridge`; its toast is drawn on a canvas of `scene`,
// and the social network's address comes from the deployment settings in the assets folder.
void InstallDesktopHost(engine::HostBridge& bridge, engine::Scene* scene);
