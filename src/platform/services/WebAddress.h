#pragma once
// The web addresses the application services agree to open.
#include <string_view>

namespace engine {

// http:// or https:// (any case), a non-empty host, no spaces or control characters.
bool IsWebAddress(std::string_view url);

}  // namespace engine
