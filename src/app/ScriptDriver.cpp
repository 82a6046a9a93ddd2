/*
 * Carries out script commands on a running game and writes its pictures and state dumps. The frame
 * loop passes each due command to Apply before it runs the frame, and pointer and back-key
 * commands go through the same input object the backend fills. Failed taps and presses are only
 * printed, while a failed picture or dump also sets a flag that the loop turns into exit status 1
 * when the run ends.
 */
#include "app/ScriptDriver.h"

#include <cerrno>
#include <cstring>

#include "platform/backends/Backend.h"
#include "platform/core/Runtime.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Ui.h"

ScriptDriver::ScriptDriver(engine::Runtime& runtime, const GameHooks& hooks,
                           engine::Backend& backend)
    : runtime_(runtime), hooks_(hooks), backend_(backend) {}

void ScriptDriver::Apply(const ScriptCommand& cmd) {
  engine::Input& input = *runtime_.svc().input;
  switch (cmd.kind) {
    case ScriptCommand::Kind::Click:
      // Both halves of the click are handed over before the next frame runs.
      input.PointerDown({cmd.x, cmd.y});
      input.PointerUp({cmd.x, cmd.y});
      break;
    case ScriptCommand::Kind::Tap: {
      engine::SceneObject* element = runtime_.scene().FindByTapName(cmd.text);
      // This reason stands when the name is not found; otherwise TapElement can supply its own.
      std::string why = "no such element";
      if (element == nullptr || !runtime_.TapElement(*element, &why)) {
        std::fprintf(stderr, "tap %s: %s\n", cmd.text.c_str(), why.c_str());
      }
      break;
    }
    case ScriptCommand::Kind::Press: {
      std::string why = "no board";
      // The scene may leave this hook unset, and "no board" is then the reason printed.
      if (!hooks_.pressCell || !hooks_.pressCell(cmd.a, cmd.b, &why)) {
        std::fprintf(stderr, "press %d %d: %s\n", cmd.a, cmd.b, why.c_str());
      }
      break;
    }
    case ScriptCommand::Kind::KeyBack:
      input.BackKey();
      break;
    case ScriptCommand::Kind::Resize:
      backend_.Resize(cmd.a, cmd.b);
      break;
    case ScriptCommand::Kind::Screenshot:
      if (!Screenshot(cmd.text)) {
        outputFailed_ = true;
      }
      break;
    case ScriptCommand::Kind::Dump:
      if (!WriteDump(cmd.text)) {
        outputFailed_ = true;
      }
      break;
    // The frame loop acts on these two itself and does not pass them on.
    case ScriptCommand::Kind::Wait:
    case ScriptCommand::Kind::Quit:
      break;
  }
}

bool ScriptDriver::Screenshot(const std::string& path) {
  engine::Renderer* renderer = backend_.renderer();
  if (renderer != nullptr) {
    // Draws afresh so the picture shows what the commands just before it changed, also on a
    // backend that shows no frames and so has no draw hook.
    renderer->Draw(runtime_.scene());
  }
  if (renderer == nullptr || !renderer->SaveScreenshot(path)) {
    std::fprintf(stderr, "screenshot: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

// The returned text belongs to json_ and is overwritten by the next call.
const std::string& ScriptDriver::Dump() {
  json_.Clear();
  json_.BeginObject();
  json_.Key("frame").Int(static_cast<std::int64_t>(runtime_.frame()));
  json_.Key("timeScale").Float(runtime_.svc().time->timeScale());
  if (hooks_.dump) {
    hooks_.dump(json_);
  }
  WriteButtons();
  json_.Key("prefs").BeginObject();
  for (const auto& [key, value] : runtime_.svc().prefs->entries()) {
    json_.Key(key).Int(value);
  }
  json_.EndObject();
  json_.EndObject();
  return json_.str();
}

void ScriptDriver::WriteButtons() {
  json_.Key("buttons").BeginObject();
  for (const auto& [name, element] : runtime_.scene().tapNames()) {
    if (!element->activeInHierarchy()) {
      continue;
    }
    const engine::Image* image = element->GetComponent<engine::Image>();
    // An element without an image stays in the list; one whose image is disabled or no raycast
    // target is left out.
    if (image != nullptr && (!image->isActiveAndEnabled() || !image->raycastTarget)) {
      continue;
    }
    engine::UiPlacement place;
    if (!engine::UiLayout::Place(*element, place)) {
      continue;
    }
    const engine::Point2 centre = engine::UiLayout::ToScreen(place.Center());
    json_.Key(name).BeginArray().Float(centre.x).Float(centre.y).EndArray();
  }
  json_.EndObject();
}

bool ScriptDriver::WriteDump(const std::string& file) {
  const std::string& line = Dump();
  if (file.empty()) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    // Output is buffered, so a full disk or closed pipe may show only at the flush. The error mark
    // is cleared afterwards, or the next dump would be reported as failed too.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
      std::fprintf(stderr, "dump: cannot write to standard output: %s\n", std::strerror(errno));
      std::clearerr(stdout);
      return false;
    }
    return true;
  }
  std::FILE* out = std::fopen(file.c_str(), "we");
  if (out == nullptr) {
    std::fprintf(stderr, "dump: cannot write %s: %s\n", file.c_str(), std::strerror(errno));
    return false;
  }
  const bool written =
      std::fwrite(line.data(), 1, line.size(), out) == line.size() && std::fputc('\n', out) != EOF;
  // fclose comes first in the test so the file is closed even after a short write; it can also
  // fail itself, when the last buffered bytes go out.
  if (std::fclose(out) != 0 || !written) {
    std::fprintf(stderr, "dump: cannot write %s\n", file.c_str());
    return false;
  }
  return true;
}
