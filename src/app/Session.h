#pragma once
// Everything one run owns besides its backend, in the order it is built: application
// services, preferences, advertising service, host bridge, then the runtime and the scene.
#include <memory>

#include "app/CommandLine.h"
#include "platform/backends/desktop/DesktopApp.h"
#include "platform/backends/desktop/FilePrefs.h"
#include "platform/services/Ads.h"
#include "platform/services/HostBridge.h"
#include "scene/GameHooks.h"

namespace engine {
class Backend;
class Runtime;
}  // namespace engine

class Session {
 public:
  // `realTime`: the backend runs on the real clock (a window): a new seed every run without
  // --seed, advertising answers from a worker thread.
  Session(const Options& options, bool realTime);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Builds the runtime on the backend's audio device, the backend's renderer and the scene;
  // false (said on stderr) when the start must stop.
  bool Start(engine::Backend& backend);
  // Flushes the preferences and stops the advertising worker.
  void Finish();

  engine::Runtime& runtime() { return *runtime_; }
  [[nodiscard]] const GameHooks& hooks() const { return hooks_; }

 private:
  const Options& options_;
  bool realTime_;
  engine::DesktopApp app_;
  engine::FilePrefs prefs_;
  engine::AdService ads_;
  engine::HostBridge host_;
  std::unique_ptr<engine::Runtime> runtime_;
  GameHooks hooks_;
};
