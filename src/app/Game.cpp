#include "app/Game.h"

#include <cstdio>
#include <memory>
#include <string>

#include "app/FrameLoop.h"
#include "app/ScriptSource.h"
#include "app/Session.h"
#include "platform/backends/desktop/SdlBackend.h"
#include "platform/backends/headless/HeadlessBackend.h"

namespace {

// The one place a backend is chosen.
std::unique_ptr<engine::Backend> MakeBackend(const Options& options) {
  if (options.headless) {
    return std::make_unique<engine::HeadlessBackend>();
  }
  return std::make_unique<engine::SdlBackend>(options.renderer);
}

}  // namespace

int RunGame(const Options& options) {
  ScriptSource script;
  std::string error;
  if (!script.Open(options.script, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  std::unique_ptr<engine::Backend> backend = MakeBackend(options);
  std::string why;
  if (!backend->Open(&why)) {
    std::fprintf(stderr, "tessit: cannot open a window: %s\n", why.c_str());
    return 1;
  }
  Session session(options, backend->realTime());
  if (!session.Start(*backend)) {
    return 1;
  }
  FrameLoop loop(*backend, session.runtime(), session.hooks(), script,
                 FrameLoop::Limits{options.frames, options.screenshot});
  const int status = loop.Run();
  session.Finish();
  return status;
}
