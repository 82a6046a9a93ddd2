#pragma once
// A linked GLSL ES 1.00 program from its two sources, attributes bound to fixed locations.
#include <string>
#include <vector>

#include "platform/render/gl/GlApi.h"

namespace engine {

class GlProgram {
 public:
  explicit GlProgram(const GlApi& gl) : gl_(gl) {}
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // `attributes` get locations 0, 1, ... in order. False with the compiler's log.
  bool Build(const char* vertexSource, const char* fragmentSource,
             const std::vector<const char*>& attributes, std::string* error);
  // Build in two halves: Begin hands the sources to the GL to compile and link, asking
  // nothing back (asking waits for the compiler); Finish asks how it went, false with the log.
  void Begin(const char* vertexSource, const char* fragmentSource,
             const std::vector<const char*>& attributes);
  bool Finish(std::string* error);
  // Whether the GL is done compiling and linking what Begin handed it, asked without waiting:
  // only where the GL offers that question (KHR_parallel_shader_compile is on).
  [[nodiscard]] bool Done() const;
  [[nodiscard]] GLuint id() const { return program_; }
  [[nodiscard]] GLint Uniform(const char* name) const;

 private:
  const GlApi& gl_;
  GLuint program_ = 0;
  GLuint shaders_[2] = {0, 0};  // vertex, fragment: until Finish found them linked
};

}  // namespace engine
