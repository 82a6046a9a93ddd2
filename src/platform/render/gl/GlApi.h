#pragma once
// The OpenGL ES 2.0 functions the GPU renderer uses, as a table of pointers filled by a loader
// (the window's GetProcAddress), so that nothing links a GL library on the desktop. A browser
// build fills the table with the GL library's own functions (WebGL 1 underneath).
#include <GLES2/gl2.h>
#include <GLES3/gl3.h>

#include <string>

namespace engine {

// clang-format off
#define TESSIT_GL_FUNCTIONS(X) \
  X(ActiveTexture) X(AttachShader) X(BindAttribLocation) X(BindBuffer) X(BindFramebuffer) \
  X(BindRenderbuffer) X(BindTexture) X(BlendFunc) X(BufferData) X(CheckFramebufferStatus) \
  X(Clear) X(ClearColor) X(ClearDepthf) X(ColorMask) X(CompileShader) X(CreateProgram) \
  X(CreateShader) X(DeleteBuffers) X(DeleteFramebuffers) X(DeleteProgram) \
  X(DeleteRenderbuffers) X(DeleteShader) X(DeleteTextures) X(DepthFunc) X(DepthMask) \
  X(Disable) X(DisableVertexAttribArray) X(DrawArrays) X(Enable) X(EnableVertexAttribArray) \
  X(Finish) X(FramebufferRenderbuffer) X(FramebufferTexture2D) X(GenBuffers) \
  X(GenFramebuffers) X(GenRenderbuffers) X(GenTextures) X(GetError) X(GetIntegerv) \
  X(GetProgramInfoLog) X(GetProgramiv) X(GetShaderInfoLog) X(GetShaderiv) X(GetString) \
  X(GetUniformLocation) X(LinkProgram) X(PixelStorei) X(ReadPixels) X(RenderbufferStorage) \
  X(Scissor) X(ShaderSource) X(TexImage2D) X(TexParameteri) X(TexSubImage2D) X(Uniform1f) \
  X(Uniform1i) X(Uniform2f) X(UseProgram) X(VertexAttribPointer) X(Viewport)
// ES 3.0's, taken where the GL has them (see isEs3): vertex array objects, the attributes set
// up once instead of every frame; and copies between framebuffers.
#define TESSIT_GL_OPTIONAL_FUNCTIONS(X) \
  X(BindVertexArray) X(DeleteVertexArrays) X(GenVertexArrays) X(BlitFramebuffer)
// clang-format on

struct GlApi {
#define TESSIT_GL_MEMBER(name) decltype(&gl##name) name = nullptr;
  TESSIT_GL_FUNCTIONS(TESSIT_GL_MEMBER)
  TESSIT_GL_OPTIONAL_FUNCTIONS(TESSIT_GL_MEMBER)
#undef TESSIT_GL_MEMBER

  // Address of a function by its GL name ("glClear"), nullptr when there is none.
  using Loader = void* (*)(const char* name);
  // Fills every entry; false (naming the first missing function) when one is missing. The
  // optional ones stay empty where the loader has none.
  bool Load(Loader loader, std::string* error);
  // Whether the context in use has vertex array objects: ES 3 (WebGL 2), with the functions
  // loaded. A loader may hand out functions an ES 2 context must not be given.
  [[nodiscard]] bool hasVertexArrays() const;
  // Whether it copies between framebuffers (glBlitFramebuffer): ES 3, the function loaded.
  [[nodiscard]] bool hasBlit() const;
  // A new texture of w x h RGBA pixels, contents undefined, filtered linearly and clamped at
  // its edges; left bound.
  [[nodiscard]] GLuint NewTexture(int w, int h) const;
#ifdef __EMSCRIPTEN__
  // The browser's GL library, linked directly.
  static GlApi Direct();
#endif

 private:
  // "OpenGL ES 3.0 ...", also as a browser reports WebGL 2.
  [[nodiscard]] bool isEs3() const;
};

}  // namespace engine
