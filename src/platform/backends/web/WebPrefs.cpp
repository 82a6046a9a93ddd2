#include "platform/backends/web/WebPrefs.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <string_view>

#include "platform/services/App.h"
#include "platform/services/PrefsEntry.h"

namespace {

// Every stored entry under the prefix as "key=value\n" lines (the prefix taken off), or
// nullptr when the storage cannot be read. The caller frees the text.
// clang-format off
EM_JS(char*, page_storage_read, (const char* prefix), {
  var p = UTF8ToString(prefix);
  var text = "";
  try {
    var store = window.localStorage;
    for (var i = 0; i < store.length; ++i) {
      var key = store.key(i);
      if (key !== null && key.indexOf(p) === 0) {
        text += key.substring(p.length) + "=" + store.getItem(key) + "\n";
      }
    }
  } catch (err) {
    return 0;
  }
  var size = lengthBytesUTF8(text) + 1;
  var out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});

// Stores "key=value\n" lines under the prefix; 0 when done, else 1 (and the reason in the
// page's last storage error).
EM_JS(int, page_storage_write, (const char* prefix, const char* lines), {
  var p = UTF8ToString(prefix);
  var all = UTF8ToString(lines).split("\n");
  try {
    var store = window.localStorage;
    for (var i = 0; i < all.length; ++i) {
      var eq = all[i].indexOf("=");
      if (eq > 0) store.setItem(p + all[i].substring(0, eq), all[i].substring(eq + 1));
    }
    return 0;
  } catch (err) {
    Module.pageStorageError = String(err && err.name ? err.name : err);
    return 1;
  }
});

EM_JS(char*, page_storage_error, (), {
  var text = Module.pageStorageError || "unknown error";
  var size = lengthBytesUTF8(text) + 1;
  var out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});
// clang-format on

std::string TakeText(char* text) {
  std::string out = text != nullptr ? std::string(text) : std::string();
  std::free(text);
  return out;
}

}  // namespace

namespace engine {

WebPrefs::WebPrefs(std::string prefix, App* log) : prefix_(std::move(prefix) + "."), log_(log) {}

void WebPrefs::Report(const std::string& line) const {
  if (log_ != nullptr) {
    log_->Log(line);
  }
}

void WebPrefs::Load() {
  values_.clear();
  dirty_ = false;
  dropped_ = 0;
  char* raw = page_storage_read(prefix_.c_str());
  if (raw == nullptr) {
    Report("prefs: the page's local storage cannot be read; starting from the defaults");
    return;
  }
  const std::string text = TakeText(raw);
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t nl = text.find('\n', pos);
    const std::string_view line(text.data() + pos,
                                (nl == std::string::npos ? text.size() : nl) - pos);
    pos = nl == std::string::npos ? text.size() : nl + 1;
    std::string_view key;
    int value = 0;
    if (ParsePrefsEntry(line, key, value)) {
      values_.insert_or_assign(std::string(key), value);
    } else {
      ++dropped_;
    }
  }
  if (dropped_ > 0) {
    Report("prefs: dropped " + std::to_string(dropped_) + " unreadable entries from the page's " +
           "local storage");
  }
}

void WebPrefs::Flush() {
  if (!dirty_) {
    return;
  }
  buffer_.clear();
  int skipped = 0;
  for (const auto& [key, value] : values_) {
    // Keys the store cannot hold are left out, and said once.
    if (!IsPrefsKey(key)) {
      ++skipped;
      continue;
    }
    buffer_ += key;
    buffer_ += '=';
    buffer_ += std::to_string(value);
    buffer_ += '\n';
  }
  if (page_storage_write(prefix_.c_str(), buffer_.c_str()) != 0) {
    if (!failing_) {
      Report("prefs: cannot store progress in the page's local storage (" +
             TakeText(page_storage_error()) + "); play goes on");
    }
    failing_ = true;
    return;
  }
  failing_ = false;
  dirty_ = false;
  if (skipped > 0 && !skipSaid_) {
    skipSaid_ = true;
    Report("prefs: " + std::to_string(skipped) + " keys cannot be stored and are not saved");
  }
}

}  // namespace engine
