/*
 * Checks and parses one stored preference line: it is split at the first '=', then key and value
 * are validated separately.
 */
#include "platform/services/PrefsEntry.h"

#include <climits>
#include <cstddef>

namespace engine {

bool IsPrefsKey(std::string_view key) {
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

bool ParsePrefsValue(std::string_view text, int& out) {
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) {
    i = 1;
  }
  // Rejects empty text and a lone '-'. At most 11 digits keeps v well inside long long, so the
  // range check below sees the exact number.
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
  if (negative) {
    v = -v;
  }
  if (v < INT_MIN || v > INT_MAX) {
    return false;
  }
  out = static_cast<int>(v);
  return true;
}

bool ParsePrefsEntry(std::string_view line, std::string_view& key, int& value) {
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) {
    return false;
  }
  // key is set even when the result is false. A second '=' lands in the value and fails there.
  key = line.substr(0, eq);
  return IsPrefsKey(key) && ParsePrefsValue(line.substr(eq + 1), value);
}

}  // namespace engine
