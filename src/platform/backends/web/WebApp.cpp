#include "platform/backends/web/WebApp.h"

#include <emscripten/emscripten.h>

#include <string>

#include "platform/services/WebAddress.h"

namespace {

// clang-format off
EM_JS(void, page_console_log, (const char* line, int length), {
  console.log(UTF8ToString(line, length));
});

// 1 when the browser opened the tab, 0 when it refused (a pop-up blocker).
EM_JS(int, page_open_tab, (const char* url), {
  try {
    var tab = window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
    // With noopener the browser may hand back null even though the tab opened.
    return tab !== undefined ? 1 : 0;
  } catch (err) {
    return 0;
  }
});
// clang-format on

}  // namespace

namespace engine {

void WebApp::Quit() { Log("quit: a page cannot close itself; the home screen stays"); }

bool WebApp::OpenUrl(std::string_view url) {
  if (!IsWebAddress(url)) {
    Log("open url: refused, not an http or https address");
    return false;
  }
  const std::string address(url);
  if (page_open_tab(address.c_str()) == 0) {
    Log("open url: the browser did not open " + address);
    return false;
  }
  Log("open url: " + address);
  return true;
}

void WebApp::Log(std::string_view line) {
  page_console_log(line.data(), static_cast<int>(line.size()));
}

}  // namespace engine
