#pragma once
// Application services: quit, open a web address, the debug log and error lines.
#include <string>
#include <string_view>

namespace engine {

// Starts the system's browser on a web address already checked; false, with the reason in
// `error`, when it could not be started.
using UrlOpener = bool (*)(const std::string& url, std::string* error);

class App {
 public:
  virtual ~App() = default;
  // A request, carried out at the end of the frame after the preferences are written.
  virtual void Quit() { quitRequested_ = true; }
  [[nodiscard]] bool quitRequested() const { return quitRequested_; }
  // Opens an http or https address in the system browser; false when refused or failed.
  virtual bool OpenUrl(std::string_view url) = 0;
  // One line of the debug log; safe from any thread.
  virtual void Log(std::string_view line) = 0;
  // One line the user must see (a file that cannot be read or written, a missing asset):
  // wherever the debug log goes, and on the terminal too. Safe from any thread.
  virtual void Error(std::string_view line) { Log(line); }
  // Keeps the screen from dimming and locking while on (a level can last minutes without a
  // touch); where the system does that by itself, or cannot, nothing happens.
  virtual void KeepScreenAwake(bool /*on*/) {}

 private:
  bool quitRequested_ = false;
};

}  // namespace engine
