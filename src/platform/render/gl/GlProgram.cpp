#include "platform/render/gl/GlProgram.h"

namespace engine {

GlProgram::~GlProgram() {
  if (program_ != 0) {
    gl_.DeleteProgram(program_);
  }
}

GLuint GlProgram::Compile(GLenum type, const char* source, std::string* error) {
  const GLuint shader = gl_.CreateShader(type);
  gl_.ShaderSource(shader, 1, &source, nullptr);
  gl_.CompileShader(shader);
  GLint ok = GL_FALSE;
  gl_.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    if (error != nullptr) {
      char log[1024] = {};
      gl_.GetShaderInfoLog(shader, sizeof log, nullptr, log);
      *error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
               " shader does not compile: " + log;
    }
    gl_.DeleteShader(shader);
    return 0;
  }
  return shader;
}

bool GlProgram::Build(const char* vertexSource, const char* fragmentSource,
                      const std::vector<const char*>& attributes, std::string* error) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
  if (vs == 0) {
    return false;
  }
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (fs == 0) {
    gl_.DeleteShader(vs);
    return false;
  }
  program_ = gl_.CreateProgram();
  gl_.AttachShader(program_, vs);
  gl_.AttachShader(program_, fs);
  for (std::size_t i = 0; i < attributes.size(); ++i) {
    gl_.BindAttribLocation(program_, static_cast<GLuint>(i), attributes[i]);
  }
  gl_.LinkProgram(program_);
  // Flagged for deletion; they go with the program.
  gl_.DeleteShader(vs);
  gl_.DeleteShader(fs);
  GLint ok = GL_FALSE;
  gl_.GetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    if (error != nullptr) {
      char log[1024] = {};
      gl_.GetProgramInfoLog(program_, sizeof log, nullptr, log);
      *error = std::string("shaders do not link: ") + log;
    }
    gl_.DeleteProgram(program_);
    program_ = 0;
    return false;
  }
  return true;
}

GLint GlProgram::Uniform(const char* name) const { return gl_.GetUniformLocation(program_, name); }

}  // namespace engine
