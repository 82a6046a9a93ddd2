/*
 * Keeps integer preferences in a map and copies them to and from the browser's local storage, one
 * storage item per key under a common prefix. Load replaces the map with the entries that parse,
 * and Flush writes the whole map back when it is marked dirty. Between C++ and JavaScript the data
 * travels as "key=value\n" text, so keys must hold neither '=' nor a newline. Storage exceptions
 * are caught on the JavaScript side and come back as a null pointer or a nonzero result, which the
 * C++ side reports.
 */
#include "platform/web/WebPrefs.h"

#include <emscripten/emscripten.h>

#include <climits>
#include <cstdlib>
#include <string_view>

#include "platform/App.h"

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
      // Items that other code stored without this prefix are passed over.
      if (key !== null && key.indexOf(p) === 0) {
        text += key.substring(p.length) + "=" + store.getItem(key) + "\n";
      }
    }
  } catch (err) {
    // Arrives in C++ as nullptr. A readable store without matching entries returns an allocated
    // empty string instead, so the two cases stay apart.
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
      // The test also skips the empty piece that split leaves after the last newline. setItem may
      // throw when the quota is full; items set earlier in the loop then stay stored.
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

bool ValidKey(std::string_view key) {
  if (key.empty()) {
    return false;
  }
  for (const char ch : key) {
    const bool ok = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') ||
                    (ch >= '0' && ch <= '9') || ch == '_';
    if (!ok) {
      return false;
    }
  }
  return true;
}

bool ParseInt32(std::string_view text, int& out) {
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) {
    i = 1;
  }
  // Rejects empty text and a lone "-". At most eleven digits pass, so v cannot exceed 99999999999
  // and the sum cannot overflow before the range test.
  if (i == text.size() || text.size() - i > 11) {
    return false;
  }
  long long v = 0;
  for (; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch < '0' || ch > '9') {
      return false;
    }
    v = v * 10 + (ch - '0');
  }
  v = negative ? -v : v;
  // Tested after the sign is applied, so "-2147483648" passes and "2147483648" fails; out is left
  // untouched on failure.
  if (v < INT_MIN || v > INT_MAX) {
    return false;
  }
  out = static_cast<int>(v);
  return true;
}

std::string TakeText(char* text) {
  std::string out = text != nullptr ? std::string(text) : std::string();
  std::free(text);
  return out;
}

}  // namespace

namespace engine {

// The dot separates prefix and key: prefix "a" and key "b" are stored as "a.b".
WebPrefs::WebPrefs(std::string prefix, App* log) : prefix_(std::move(prefix) + "."), log_(log) {}

void WebPrefs::Report(const std::string& line) const {
  if (log_ != nullptr) {
    log_->Log(line);
  }
}

void WebPrefs::Load() {
  // Cleared before the read, so a failed read leaves an empty map, and changes not yet flushed are
  // lost.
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
    // Split at the first '=', so "a=1=2" has the value "1=2", which does not parse and counts as
    // dropped.
    const std::size_t eq = line.find('=');
    int value = 0;
    if (eq != std::string_view::npos && ValidKey(line.substr(0, eq)) &&
        ParseInt32(line.substr(eq + 1), value)) {
      values_.insert_or_assign(std::string(line.substr(0, eq)), value);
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
  for (const auto& [key, value] : values_) {
    if (!ValidKey(key)) {
      continue;  // keys the store cannot hold are not persisted
    }
    buffer_ += key;
    buffer_ += '=';
    buffer_ += std::to_string(value);
    buffer_ += '\n';
  }
  if (page_storage_write(prefix_.c_str(), buffer_.c_str()) != 0) {
    // Reports the first failure of a run, not each retry. dirty_ stays set, so the next Flush
    // tries the whole map again.
    if (!failing_) {
      Report("prefs: cannot store progress in the page's local storage (" +
             TakeText(page_storage_error()) + "); play goes on");
    }
    failing_ = true;
    return;
  }
  failing_ = false;
  dirty_ = false;
}

}  // namespace engine
