/*
 * Carries out the host calls on a desktop: CallStatic picks the operation by name, checks the
 * argument count and reports the outcome as a HostResult. Program calls go through FindOnPath, and
 * openApp then starts the found path with SpawnDetached. Toasts use one object tree, built on the
 * first message and reused afterwards, which ToastTimer hides again. Page ids and program names
 * pass the same character check before they reach an address or a path.
 */
#include "ads/DesktopUtils.h"

#include <cstdlib>
#include <string>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Services.h"
#include "platform/ui/Ui.h"

#if defined(__unix__) || defined(__APPLE__)
#if !defined(__EMSCRIPTEN__)
// Set only where fork, exec and waitpid are available. Without it FindOnPath returns an empty
// string, so isAppInstalled answers false and openApp fails.
#define TESSIT_HOST_PROCESSES 1
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif
#endif

namespace {

// Hides the toast once it has been on the screen for its time (real time, so it also runs
// while the game is paused).
class ToastTimer : public engine::Component {
 public:
  double shownFor = 0.0;
  void OnEnabled() override { shownFor = 0.0; }
  void OnFrame() override {
    shownFor += engine::time().unscaledDeltaTime();
    // The small tolerance absorbs rounding in the summed frame times: 120 frames of 1/60 s may add
    // up to just under 2.0 and would otherwise cost one more frame.
    if (shownFor + 1e-6 >= DesktopUtils::kToastSeconds) {
      gameObject().SetActive(false);
    }
  }
};

// A high order meant to draw the toast above the game's other canvases.
constexpr int kToastSortOrder = 9000;

engine::HostResult WrongArguments(std::string_view method) {
  return engine::HostResult::Fail("wrong arguments for " + std::string(method));
}

}  // namespace

// With '/' excluded and "." and ".." refused, an accepted name can only mean an entry directly
// inside the folder it is joined to.
bool DesktopUtils::ValidProgramName(std::string_view name) {
  if (name.empty() || name.size() > 255 || name == "." || name == "..") {
    return false;
  }
  for (const char ch : name) {
    const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                    (ch >= '0' && ch <= '9') || ch == '.' || ch == '_' || ch == '-';
    if (!ok) {
      return false;
    }
  }
  return true;
}

// Searches the PATH folders in order and returns the first match, as a shell would.
std::string DesktopUtils::FindOnPath(std::string_view name) {
#if defined(TESSIT_HOST_PROCESSES)
  if (!ValidProgramName(name)) {
    return {};
  }
  const char* env = std::getenv("PATH");
  if (env == nullptr) {
    return {};
  }
  const std::string_view path(env);
  std::size_t start = 0;
  // For "/bin:/usr/bin", 13 characters long, start goes 0, 5, 14 and the loop ends. A trailing ':'
  // gives one more, empty entry, which the test below skips.
  while (start <= path.size()) {
    std::size_t end = path.find(':', start);
    if (end == std::string_view::npos) {
      end = path.size();
    }
    const std::string_view dir = path.substr(start, end - start);
    // Only absolute folders: an empty or relative entry would mean the working folder.
    if (!dir.empty() && dir.front() == '/') {
      std::string candidate(dir);
      candidate += '/';
      candidate += name;
      struct stat st {};
      // The regular file test is needed because folders usually pass the X_OK check too. stat
      // follows symbolic links, so a link to a program counts.
      if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
          ::access(candidate.c_str(), X_OK) == 0) {
        return candidate;
      }
    }
    start = end + 1;
  }
#else
  (void)name;
#endif
  return {};
}

// The name check also keeps '/', '?' and '#' out of the id, so it can only extend the base address
// by one plain segment.
std::string DesktopUtils::PageUrl(std::string_view pageId) const {
  if (!ValidProgramName(pageId)) {
    return {};
  }
  return pageBaseUrl_ + std::string(pageId);
}

namespace {

// True means the second fork succeeded. A failing execv is not reported here, because its exit
// code 127 belongs to the grandchild, which this process does not wait for.
bool SpawnDetached(const std::string& program) {
#if defined(TESSIT_HOST_PROCESSES)
  // Everything the child needs is ready before the fork; the child only execs. The
  // intermediate child exits at once, so the program is not left as our zombie.
  std::string arg0 = program;
  char* argv[] = {arg0.data(), nullptr};
  const pid_t pid = ::fork();
  if (pid < 0) {
    return false;
  }
  if (pid == 0) {
    const pid_t grandchild = ::fork();
    if (grandchild == 0) {
      ::setsid();
      ::execv(program.c_str(), argv);
      ::_exit(127);
    }
    ::_exit(grandchild < 0 ? 1 : 0);
  }
  int status = 0;
  // Blocks only briefly, since the intermediate child exits straight after its own fork, however
  // long the program runs.
  if (::waitpid(pid, &status, 0) != pid) {
    return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
#else
  (void)program;
  return false;
#endif
}

}  // namespace

// Method names must match the strings UtilsAndroid sends. An unknown name or a wrong argument
// count gives a failed result and has no other effect.
engine::HostResult DesktopUtils::CallStatic(std::string_view method, const engine::HostArgs& args) {
  if (method == "openFacebook") {
    if (args.size() != 2) {
      return WrongArguments(method);
    }
    const std::string url = PageUrl(args[0]);
    if (url.empty()) {
      return engine::HostResult::Fail("not a page id: " + args[0]);
    }
    if (engine::services().app == nullptr || !engine::app().OpenUrl(url)) {
      return engine::HostResult::Fail("could not open " + url);
    }
    return engine::HostResult::Ok();
  }
  if (method == "showToast") {
    if (args.size() != 1) {
      return WrongArguments(method);
    }
    return ShowToast(args[0]);
  }
  if (method == "finishActivity") {
    if (!args.empty()) {
      return WrongArguments(method);
    }
    if (engine::services().app == nullptr) {
      return engine::HostResult::Fail("no application");
    }
    engine::app().Quit();
    return engine::HostResult::Ok();
  }
  if (method == "isAppInstalled") {
    if (args.size() != 1) {
      return WrongArguments(method);
    }
    // A name that ValidProgramName refuses is answered with a successful false, not with a
    // failure.
    return engine::HostResult::Ok(engine::HostValue::Bool(!FindOnPath(args[0]).empty()));
  }
  if (method == "openApp") {
    if (args.size() != 1) {
      return WrongArguments(method);
    }
    const std::string program = FindOnPath(args[0]);
    if (program.empty()) {
      return engine::HostResult::Fail("no program named " + args[0]);
    }
    if (!SpawnDetached(program)) {
      return engine::HostResult::Fail("could not start " + program);
    }
    return engine::HostResult::Ok();
  }
  return engine::HostResult::Fail("no method " + std::string(method));
}

engine::HostResult DesktopUtils::ShowToast(std::string_view message) {
  // With no scene to draw on, the message goes to the log if there is an application, and the call
  // still succeeds.
  if (scene_ == nullptr) {
    if (engine::services().app != nullptr) {
      engine::Log(message);
    }
    return engine::HostResult::Ok();
  }
  if (toast_ == nullptr) {
    engine::SceneObject& root = scene_->CreateUiObject("Toast", nullptr);
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortOrder = kToastSortOrder;
    engine::SceneObject& box = scene_->CreateUiObject("ToastBox", &root.transform());
    box.transform().rect().sizeDelta = {560.0F, 90.0F};
    box.transform().rect().anchoredPosition = {0.0F, -360.0F};
    auto& back = box.AddComponent<engine::Image>();
    back.color = {0.08F, 0.08F, 0.1F, 0.85F};
    // Keeps the box from catching pointer input meant for the game beneath it.
    back.raycastTarget = false;
    engine::SceneObject& label = scene_->CreateUiObject("ToastText", &box.transform());
    label.transform().rect().sizeDelta = {540.0F, 80.0F};
    auto& text = label.AddComponent<engine::Text>();
    text.fontSize = 28.0F;
    text.bold = false;
    text.color = {1.0F, 1.0F, 1.0F, 1.0F};
    root.AddComponent<ToastTimer>();
    scene_->FinishBuild(root);
    toast_ = &root;
  }
  // The names looked up here must stay the same as those given when the tree was built, or the
  // text is silently not updated.
  if (engine::SceneObject* box = toast_->FindChild("ToastBox")) {
    if (engine::SceneObject* label = box->FindChild("ToastText")) {
      label->GetComponent<engine::Text>()->SetText(message);
    }
  }
  // A hidden toast has its time reset by ToastTimer::OnEnabled. One still showing is not enabled
  // anew, so it is reset by hand: a second message at 1.5 s stays until 3.5 s.
  if (toast_->activeSelf()) {
    toast_->GetComponent<ToastTimer>()->shownFor = 0.0;  // shown again: the time starts over
  }
  toast_->SetActive(true);
  return engine::HostResult::Ok();
}
