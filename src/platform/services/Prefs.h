#pragma once
// Integer key-value preference store.
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Prefs {
 public:
  virtual ~Prefs() = default;
  [[nodiscard]] bool HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
  }
  [[nodiscard]] int GetInt(std::string_view key, int fallback = 0) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
  }
  void SetInt(std::string_view key, int value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
      values_.emplace(std::string(key), value);
      dirty_ = true;
    } else if (it->second != value) {
      it->second = value;
      dirty_ = true;
    }
  }
  [[nodiscard]] const std::map<std::string, int, std::less<>>& entries() const { return values_; }
  [[nodiscard]] bool dirty() const { return dirty_; }
  // Makes every value written so far durable; a write is complete once this has returned.
  virtual void Flush() { dirty_ = false; }

 protected:
  std::map<std::string, int, std::less<>> values_;
  bool dirty_ = false;
};

// Kept in memory only (tests).
class MemoryPrefs : public Prefs {};

}  // namespace engine
