#pragma once
// One stored preference as text, the same in the desktop's file and the page's storage:
// "key=value", the key [A-Za-z0-9_]+, the value a 32-bit decimal integer.
#include <string_view>

namespace engine {

[[nodiscard]] bool IsPrefsKey(std::string_view key);
// A 32-bit decimal integer with an optional '-', nothing else.
[[nodiscard]] bool ParsePrefsValue(std::string_view text, int& out);
// One "key=value" line without its line end.
[[nodiscard]] bool ParsePrefsEntry(std::string_view line, std::string_view& key, int& value);

}  // namespace engine
