#pragma once
// The bridge to the host application: helper classes looked up by name, whose static methods
// are called by name with a list of text arguments. Every failure (unknown class or method,
// bad arguments, a call that did not work) comes back as a result value; nothing throws.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

using HostArgs = std::vector<std::string>;

struct HostValue {
  enum class Kind : std::uint8_t { None, Bool, Text };
  Kind kind = Kind::None;
  bool boolean = false;
  std::string text;
  static HostValue Bool(bool b) { return {Kind::Bool, b, {}}; }
  static HostValue Text(std::string s) { return {Kind::Text, false, std::move(s)}; }
};

struct HostResult {
  bool ok = false;
  HostValue value;
  std::string error;
  static HostResult Ok(HostValue v = {}) { return {true, std::move(v), {}}; }
  static HostResult Fail(std::string why) { return {false, {}, std::move(why)}; }
  explicit operator bool() const { return ok; }
};

// One helper class of the host.
class HostClass {
 public:
  virtual ~HostClass() = default;
  virtual HostResult CallStatic(std::string_view method, const HostArgs& args) = 0;
};

class HostBridge {
 public:
  // A handle to a helper class, taken for a call and released when it goes out of scope.
  class ClassHandle {
   public:
    ClassHandle() = default;
    ClassHandle(ClassHandle&& o) noexcept
        : bridge_(std::exchange(o.bridge_, nullptr)), cls_(std::exchange(o.cls_, nullptr)) {}
    ClassHandle& operator=(ClassHandle&& o) noexcept;
    ClassHandle(const ClassHandle&) = delete;
    ClassHandle& operator=(const ClassHandle&) = delete;
    ~ClassHandle() { Release(); }

    [[nodiscard]] bool valid() const { return cls_ != nullptr; }
    // Fails when the handle is empty (the class was not found).
    HostResult CallStatic(std::string_view method, const HostArgs& args) const;
    void Release();

   private:
    friend class HostBridge;
    ClassHandle(HostBridge* bridge, HostClass* cls) : bridge_(bridge), cls_(cls) {}
    HostBridge* bridge_ = nullptr;
    HostClass* cls_ = nullptr;
  };

  void Register(std::string className, std::unique_ptr<HostClass> cls);
  // An empty handle when no class has that name.
  [[nodiscard]] ClassHandle FindClass(std::string_view className);

  // Handles taken so far and handles not yet released (tests).
  [[nodiscard]] int handlesTaken() const { return taken_; }
  [[nodiscard]] int handlesOpen() const { return open_; }

 private:
  std::vector<std::pair<std::string, std::unique_ptr<HostClass>>> classes_;
  int taken_ = 0;
  int open_ = 0;
};

}  // namespace engine
