#include "platform/backends/web/WebPrefs.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <string_view>

#include "platform/services/App.h"
#include "platform/services/PrefsEntry.h"

namespace {

engine::WebPrefs* gListening = nullptr;

// clang-format off
// Takes a snapshot of the entries stored under the prefix, the prefix taken off; their
// number, or -1 when the storage cannot be read.
EM_JS(int, page_storage_snapshot, (const char* prefix), {
  var p = UTF8ToString(prefix);
  var entries = [];
  try {
    var store = window.localStorage;
    for (var i = 0; i < store.length; ++i) {
      var key = store.key(i);
      if (key !== null && key.indexOf(p) === 0) {
        var value = store.getItem(key);
        entries.push([key.substring(p.length), value === null ? "" : value]);
      }
    }
  } catch (err) {
    Module.pageStorageError = String(err && err.name ? err.name : err);
    return -1;
  }
  Module.pageStorageEntries = entries;
  return entries.length;
});

// The key (which = 0) or the value (which = 1) of a snapshot's entry as UTF-8, its byte count in
// *size (the text may hold a zero character). The caller frees it.
EM_JS(char*, page_storage_part, (int index, int which, int* size), {
  var text = Module.pageStorageEntries[index][which];
  var bytes = lengthBytesUTF8(text);
  var out = _malloc(bytes + 1);
  stringToUTF8(text, out, bytes + 1);
  HEAP32[size >> 2] = bytes;
  return out;
});

// Stores one entry; 0 when done, else 1 (and the reason in the page's last storage error).
EM_JS(int, page_storage_set, (const char* prefix, const char* key, const char* value), {
  try {
    window.localStorage.setItem(UTF8ToString(prefix) + UTF8ToString(key), UTF8ToString(value));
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

// Another tab of the page changed an entry under the prefix (or cleared the storage).
EM_JS(void, page_storage_listen, (const char* prefix), {
  var p = UTF8ToString(prefix);
  if (Module.pageStorageListener) return;
  Module.pageStorageListener = function(e) {
    if (e.key === null || e.key.indexOf(p) === 0) _engine_web_prefs_changed();
  };
  window.addEventListener("storage", Module.pageStorageListener);
});
// clang-format on

std::string TakeText(char* text) {
  std::string out = text != nullptr ? std::string(text) : std::string();
  std::free(text);
  return out;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void engine_web_prefs_changed() {
  if (gListening != nullptr) {
    gListening->TakeInStored();
  }
}

namespace engine {

WebPrefs::WebPrefs(std::string prefix, App* log) : prefix_(std::move(prefix) + "."), log_(log) {
  gListening = this;
  page_storage_listen(prefix_.c_str());
}

WebPrefs::~WebPrefs() {
  if (gListening == this) {
    gListening = nullptr;
  }
}

void WebPrefs::Report(const std::string& line) const {
  if (log_ != nullptr) {
    log_->Log(line);
  }
}

bool WebPrefs::ReadStored(Entries& out, int& dropped) {
  const int count = page_storage_snapshot(prefix_.c_str());
  if (count < 0) {
    return false;
  }
  for (int i = 0; i < count; ++i) {
    int keySize = 0;
    int valueSize = 0;
    char* rawKey = page_storage_part(i, 0, &keySize);
    char* rawValue = page_storage_part(i, 1, &valueSize);
    const std::string_view key(rawKey, static_cast<std::size_t>(keySize));
    int value = 0;
    if (IsPrefsKey(key) &&
        ParsePrefsValue(std::string_view(rawValue, static_cast<std::size_t>(valueSize)), value)) {
      out.insert_or_assign(std::string(key), value);
    } else {
      ++dropped;
    }
    std::free(rawKey);
    std::free(rawValue);
  }
  return true;
}

void WebPrefs::Load() {
  Clear();
  dropped_ = 0;
  if (!ReadStored(values_, dropped_)) {
    Report("prefs: the page's local storage cannot be read; starting from the defaults");
    return;
  }
  if (dropped_ > 0) {
    Report("prefs: dropped " + std::to_string(dropped_) + " unreadable entries from the page's " +
           "local storage");
  }
}

void WebPrefs::TakeInStored() {
  Entries stored;
  int dropped = 0;
  if (!ReadStored(stored, dropped)) {
    return;
  }
  Entries merged = stored;
  Merge(merged);
  if (merged != stored) {
    dirty_ = true;
  }
}

void WebPrefs::Flush() {
  if (!dirty_) {
    return;
  }
  Entries stored;
  int dropped = 0;
  bool written = ReadStored(stored, dropped);
  bool wroteAny = false;
  int skipped = 0;
  if (written) {
    Entries merged = stored;
    Merge(merged);
    for (const auto& [key, value] : merged) {
      // Keys the store cannot hold are left out, and said once.
      if (!IsPrefsKey(key)) {
        ++skipped;
        continue;
      }
      auto it = stored.find(key);
      if (it != stored.end() && it->second == value) {
        continue;
      }
      if (page_storage_set(prefix_.c_str(), key.c_str(), std::to_string(value).c_str()) != 0) {
        written = false;
        break;
      }
      wroteAny = true;
    }
  }
  if (!written) {
    if (!failing_) {
      Report("prefs: cannot store progress in the page's local storage (" +
             TakeText(page_storage_error()) + "); play goes on");
    }
    failing_ = true;
    return;
  }
  // A save with nothing to write says nothing of the storage.
  if (wroteAny) {
    failing_ = false;
  }
  Saved();
  if (skipped > 0 && !skipSaid_) {
    skipSaid_ = true;
    Report("prefs: " + std::to_string(skipped) + " keys cannot be stored and are not saved");
  }
}

}  // namespace engine
