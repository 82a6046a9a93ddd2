/*
 * Reconciles this run's preferences with the stored ones in two passes: first this run's keys,
 * then the store's remainder.
 */
#include "platform/services/Prefs.h"

#include <algorithm>

#include "platform/core/RuntimeConfig.h"

namespace engine {

void Prefs::Merge(Entries& stored) {
  const auto rule = runtimeConfig().prefsMerge;
  for (auto& [key, mine] : values_) {
    auto it = stored.find(key);
    if (it == stored.end()) {
      stored.emplace(key, mine);
    } else if (rule != nullptr && rule(key) == PrefsMerge::Larger) {
      // Stored 7 against 5 here leaves 7 on both sides.
      it->second = std::max(it->second, mine);
      mine = it->second;
    } else if (changed_.find(key) != changed_.end()) {
      it->second = mine;
    }
  }
  for (const auto& [key, value] : stored) {
    // try_emplace adds missing keys only, so values in play stay.
    values_.try_emplace(key, value);
  }
}

}  // namespace engine
