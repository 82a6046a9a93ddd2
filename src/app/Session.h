#pragma once
// The one start of a run, on any backend (the desktop, headless and the browser): everything a
// run owns besides its backend, in the order it is built: application services, preferences,
// advertising service, host bridge, then the runtime and the scene. What differs between hosts
// comes in as Parts.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/services/Ads.h"
#include "platform/services/App.h"
#include "platform/services/HostBridge.h"
#include "platform/services/Prefs.h"
#include "scene/GameHooks.h"

namespace engine {
class Backend;
class Runtime;
}  // namespace engine

class Session {
 public:
  struct Parts {
    std::unique_ptr<engine::App> app;
    std::unique_ptr<engine::Prefs> prefs;  // loaded already; it reports through `app`
    engine::AdService::Config ads;
    std::uint64_t seed = 1;
    std::string assetsDir;
  };

  explicit Session(Parts parts);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Builds the runtime on the backend's audio device, once; Start does it when not done
  // already. A page decodes its assets through the runtime's resources in between.
  engine::Runtime& Prepare(engine::Backend& backend);
  // Builds the runtime (Prepare), checks the faces, starts the backend's
  // renderer, attaches the advertising service and the host helper class and builds the main
  // scene. False when the start must stop: the reason is said as an error line ("tessit: ...").
  bool Start(engine::Backend& backend);
  // Stops the advertising worker and flushes the preferences.
  void Finish();

  [[nodiscard]] engine::App& app() { return *app_; }
  engine::Runtime& runtime() { return *runtime_; }
  [[nodiscard]] const GameHooks& hooks() const { return hooks_; }

 private:
  bool StartScene(engine::Backend& backend, std::string* error);

  std::unique_ptr<engine::App> app_;
  std::unique_ptr<engine::Prefs> prefs_;
  engine::AdService ads_;
  engine::HostBridge host_;
  std::uint64_t seed_;
  std::string assetsDir_;
  std::unique_ptr<engine::Runtime> runtime_;
  GameHooks hooks_;
};
