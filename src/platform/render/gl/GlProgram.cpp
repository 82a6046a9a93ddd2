/*
 * Compiles two shaders and links them into a program, with the asking split from the starting so
 * that several programs can be under way at once. Begin comes first, once per object; Done may
 * then be polled, and Finish reads the results and drops the shaders. Build runs both halves in a
 * row. After a failed Finish the GL objects stay until the destructor, which needs the context
 * still current.
 */
#include "platform/render/gl/GlProgram.h"

namespace engine {

GlProgram::~GlProgram() {
  for (const GLuint shader : shaders_) {
    if (shader != 0) {
      gl_.DeleteShader(shader);
    }
  }
  if (program_ != 0) {
    gl_.DeleteProgram(program_);
  }
}

void GlProgram::Begin(const char* vertexSource, const char* fragmentSource,
                      const std::vector<const char*>& attributes) {
  const GLenum types[2] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER};
  const char* sources[2] = {vertexSource, fragmentSource};
  program_ = gl_.CreateProgram();
  for (int i = 0; i < 2; ++i) {
    shaders_[i] = gl_.CreateShader(types[i]);
    gl_.ShaderSource(shaders_[i], 1, &sources[i], nullptr);
    gl_.CompileShader(shaders_[i]);
    gl_.AttachShader(program_, shaders_[i]);
  }
  for (std::size_t i = 0; i < attributes.size(); ++i) {
    // Locations take effect at the next link, so they are bound before LinkProgram.
    gl_.BindAttribLocation(program_, static_cast<GLuint>(i), attributes[i]);
  }
  // A shader that does not compile fails the link; Finish asks the shaders first, for their
  // logs.
  gl_.LinkProgram(program_);
}

bool GlProgram::Done() const {
  // KHR_parallel_shader_compile's COMPLETION_STATUS_KHR.
  constexpr GLenum kCompletionStatus = 0x91B1;
  // A GL that rejects the question leaves this value untouched, so the answer is then "done" and
  // the caller moves on to Finish, which waits if it must.
  GLint done = GL_TRUE;
  gl_.GetProgramiv(program_, kCompletionStatus, &done);
  return done != GL_FALSE;
}

bool GlProgram::Finish(std::string* error) {
  // The vertex shader is asked first: if both fail, only its log is reported.
  for (int i = 0; i < 2; ++i) {
    GLint ok = GL_FALSE;
    gl_.GetShaderiv(shaders_[i], GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
      if (error != nullptr) {
        // Zeroed, so that it reads as an empty string if the GL writes nothing; longer logs are
        // cut to 1023 characters.
        char log[1024] = {};
        gl_.GetShaderInfoLog(shaders_[i], sizeof log, nullptr, log);
        *error = std::string(i == 0 ? "vertex" : "fragment") + " shader does not compile: " + log;
      }
      return false;
    }
  }
  GLint ok = GL_FALSE;
  gl_.GetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    if (error != nullptr) {
      char log[1024] = {};
      gl_.GetProgramInfoLog(program_, sizeof log, nullptr, log);
      *error = std::string("shaders do not link: ") + log;
    }
    return false;
  }
  // Linked: they go with the program.
  for (GLuint& shader : shaders_) {
    gl_.DeleteShader(shader);
    // Zero tells the destructor that this shader has already been deleted.
    shader = 0;
  }
  return true;
}

bool GlProgram::Build(const char* vertexSource, const char* fragmentSource,
                      const std::vector<const char*>& attributes, std::string* error) {
  Begin(vertexSource, fragmentSource, attributes);
  return Finish(error);
}

// Meaningful once linked. A name the program does not use gives -1, which the glUniform calls
// ignore.
GLint GlProgram::Uniform(const char* name) const { return gl_.GetUniformLocation(program_, name); }

}  // namespace engine
