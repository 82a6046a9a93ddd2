// The shipped sound cues are balanced so that the reward is the loudest short cue. Loudness
// here is the highest RMS over 50 ms windows, in dB below full scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/services/Resources.h"

namespace {

double LoudestWindowDb(const engine::AudioClip& clip) {
  const auto window = static_cast<std::size_t>(clip.sampleRate / 20);
  const std::vector<float>& s = clip.samples;
  double best = 0.0;
  for (std::size_t i = 0; i < s.size(); i += window / 2) {
    const std::size_t end = std::min(s.size(), i + window);
    double sum = 0.0;
    for (std::size_t j = i; j < end; ++j) {
      sum += static_cast<double>(s[j]) * s[j];
    }
    best = std::max(best, std::sqrt(sum / static_cast<double>(end - i)));
    if (end == s.size()) {
      break;
    }
  }
  return best > 0.0 ? 20.0 * std::log10(best) : -200.0;
}

}  // namespace

TEST(CueLoudness, TheMatchChimeIsTheLoudestShortCueAndTheBuzzAndBlipStayBelowIt) {
  engine::Resources resources(TESSIT_ASSETS_DIR);
  auto loudness = [&](const std::string& name) {
    const engine::AudioClip* clip = resources.LoadClip("sounds/" + name + ".ogg");
    EXPECT_NE(clip, nullptr) << name;
    return clip != nullptr ? LoudestWindowDb(*clip) : 0.0;
  };
  const double reward = loudness("true");
  for (const char* cue : {"false", "choice", "find", "renew", "click", "star"}) {
    EXPECT_LT(loudness(cue), reward) << cue;
  }
  EXPECT_LE(loudness("false"), reward - 3.0);   // the fail buzz well below the chime
  EXPECT_LE(loudness("choice"), reward - 6.0);  // the tap blip clearly quieter
}
