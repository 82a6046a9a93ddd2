/*
 * Hands out handles to registered helper classes, forwards static calls through them, and counts
 * each taken handle until its release.
 */
#include "platform/services/HostBridge.h"

#include <string>

namespace engine {

HostBridge::ClassHandle& HostBridge::ClassHandle::operator=(ClassHandle&& o) noexcept {
  // Without this check a self-move would release the handle and leave it empty.
  if (this != &o) {
    Release();
    bridge_ = std::exchange(o.bridge_, nullptr);
    cls_ = std::exchange(o.cls_, nullptr);
  }
  return *this;
}

void HostBridge::ClassHandle::Release() {
  // An empty or moved-from handle skips the count, so an explicit Release followed by the
  // destructor lowers it once.
  if (bridge_ != nullptr) {
    --bridge_->open_;
  }
  bridge_ = nullptr;
  cls_ = nullptr;
}

HostResult HostBridge::ClassHandle::CallStatic(std::string_view method,
                                               const HostArgs& args) const {
  if (cls_ == nullptr) {
    return HostResult::Fail("no such helper class");
  }
  return cls_->CallStatic(method, args);
}

void HostBridge::Register(std::string className, std::unique_ptr<HostClass> cls) {
  for (auto& [name, existing] : classes_) {
    if (name == className) {
      existing = std::move(cls);
      return;
    }
  }
  classes_.emplace_back(std::move(className), std::move(cls));
}

HostBridge::ClassHandle HostBridge::FindClass(std::string_view className) {
  for (auto& [name, cls] : classes_) {
    // A name registered with a null class counts as not found and leaves both counters alone.
    if (name == className && cls != nullptr) {
      ++taken_;
      ++open_;
      return {this, cls.get()};
    }
  }
  return {};
}

}  // namespace engine
