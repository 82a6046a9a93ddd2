/*
 * Decides from the text alone whether a string has the form of an http or https address with a
 * host, checking length, bytes, scheme and host in turn.
 */
#include "platform/services/WebAddress.h"

#include <cstddef>

namespace engine {

namespace {

// Folds just `a`, so `b` must be given in lower case.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    char ca = a[i];
    if (ca >= 'A' && ca <= 'Z') {
      ca = static_cast<char>(ca - 'A' + 'a');
    }
    if (ca != b[i]) {
      return false;
    }
  }
  return true;
}

constexpr std::size_t kMaxUrlLength = 4096;

}  // namespace

bool IsWebAddress(std::string_view url) {
  if (url.size() > kMaxUrlLength) {
    return false;
  }
  for (const char ch : url) {
    // Unsigned, so bytes from 0x80 up don't turn negative and fail the control-character test.
    const auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c == 0x7F) {
      return false;
    }
  }
  const std::size_t sep = url.find("://");
  if (sep == std::string_view::npos) {
    return false;
  }
  const std::string_view scheme = url.substr(0, sep);
  if (!EqualsNoCase(scheme, "http") && !EqualsNoCase(scheme, "https")) {
    return false;
  }
  std::string_view authority = url.substr(sep + 3);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  const std::size_t at = authority.rfind('@');
  std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
  // A bracketed IPv6 host contains colons itself, so it isn't cut at one.
  if (!host.empty() && host[0] != '[') {
    host = host.substr(0, host.find(':'));
  }
  return !host.empty();
}

}  // namespace engine
