#pragma once
// Integer key-value preference store.
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace engine {

class Prefs {
 public:
  using Entries = std::map<std::string, int, std::less<>>;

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
    } else if (it->second != value) {
      it->second = value;
    } else {
      return;
    }
    dirty_ = true;
    if (changed_.find(key) == changed_.end()) {
      changed_.emplace(key);
    }
  }
  [[nodiscard]] const Entries& entries() const { return values_; }
  [[nodiscard]] bool dirty() const { return dirty_; }
  // Makes every value written so far durable; a write is complete once this has returned.
  virtual void Flush() { Saved(); }

 protected:
  // Combines what the store holds now (written meanwhile by another run, perhaps) with this
  // run's values, by each key's PrefsMerge (RuntimeConfig): `stored` becomes what to write.
  // This run takes in the other runs' progress and the keys it lacks; the keys it set itself
  // keep its own values, the others keep what it has in play.
  void Merge(Entries& stored);
  // Everything set so far is stored.
  void Saved() {
    dirty_ = false;
    changed_.clear();
  }
  // A fresh start from the store's contents.
  void Clear() {
    values_.clear();
    changed_.clear();
    dirty_ = false;
  }

  Entries values_;
  bool dirty_ = false;

 private:
  std::set<std::string, std::less<>> changed_;  // keys set since the last save
};

// Kept in memory only (tests).
class MemoryPrefs : public Prefs {};

}  // namespace engine
