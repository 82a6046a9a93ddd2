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
  [[nodiscard]] GLuint id() const { return program_; }
  [[nodiscard]] GLint Uniform(const char* name) const;

 private:
  GLuint Compile(GLenum type, const char* source, std::string* error);

  const GlApi& gl_;
  GLuint program_ = 0;
};

}  // namespace engine
