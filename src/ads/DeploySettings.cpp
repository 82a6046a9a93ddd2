/*
 * Turns the text of the settings file into overrides of the default values. Both loaders start
 * from a default object and call Parse only if the read succeeded, so a failed read returns plain
 * defaults. Parse copies each value into its field, so the source text may be freed afterwards.
 */
#include "ads/DeploySettings.h"

#include <vector>

#include "platform/core/Services.h"
#include "platform/services/AssetFile.h"
#include "platform/services/Resources.h"

namespace {

// Also strips '\r', so files with Windows line endings give clean keys and values.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) {
    s.remove_prefix(1);
  }
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
    s.remove_suffix(1);
  }
  return s;
}

}  // namespace

DeploySettings DeploySettings::Load(const std::string& path) {
  DeploySettings settings;
  std::vector<unsigned char> bytes;
  if (engine::ReadAssetFile(path, bytes) == engine::AssetRead::Read) {
    settings.Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  return settings;
}

DeploySettings DeploySettings::LoadFromAssets() {
  DeploySettings settings;
  std::string text;
  if (engine::resources().LoadText(kFileName, text)) {
    settings.Parse(text);
  }
  return settings;
}

// Keys are matched with case. A key given twice counts twice, and the later value wins.
int DeploySettings::Parse(std::string_view text) {
  int used = 0;
  while (!text.empty()) {
    const std::size_t eol = text.find('\n');
    // On a last line without a newline eol is npos, and substr then takes all the remaining text.
    std::string_view line = Trim(text.substr(0, eol));
    text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
    if (line.empty() || line.front() == '#' || line.front() == ';' || line.front() == '[') {
      continue;
    }
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      continue;
    }
    const std::string_view key = Trim(line.substr(0, eq));
    const std::string_view value = Trim(line.substr(eq + 1));
    if (value.empty()) {
      continue;  // an empty value keeps the default
    }
    struct Entry {
      std::string_view key;
      std::string* field;
    };
    const Entry entries[] = {
        {"bannerId", &bannerId},
        {"rewardVideoId", &rewardVideoId},
        {"interstitialA", &interstitialA},
        {"interstitialB", &interstitialB},
        {"rateUrl", &rateUrl},
        {"moreGamesUrl", &moreGamesUrl},
        {"pageBaseUrl", &pageBaseUrl},
        {"pageID", &pageID},
        {"pageName", &pageName},
    };
    for (const Entry& e : entries) {
      if (e.key == key) {
        e.field->assign(value);
        ++used;
        break;
      }
    }
  }
  return used;
}
