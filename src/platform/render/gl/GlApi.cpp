/*
 * Fills a table of GL function pointers and answers what the context in use can do. Load asks the
 * loader for the required functions and then the optional ones; Direct, in browser builds, takes
 * linked addresses instead. The two has-queries join a check of the optional pointers with the
 * context's version string, so they need a loaded table and a current context.
 */
#include "platform/render/gl/GlApi.h"

#include <cstring>

namespace engine {

bool GlApi::Load(Loader loader, std::string* error) {
  if (loader == nullptr) {
    if (error != nullptr) {
      *error = "no GL function loader";
    }
    return false;
  }
  // A missing function does not stop the loop: the rest are still looked up, and since ok is then
  // already false, the error keeps the first name. The optional list below leaves ok alone.
  bool ok = true;
#define TESSIT_GL_LOAD(name)                                        \
  name = reinterpret_cast<decltype(&gl##name)>(loader("gl" #name)); \
  if (name == nullptr && ok) {                                      \
    ok = false;                                                     \
    if (error != nullptr) {                                         \
      *error = "missing GL function gl" #name;                      \
    }                                                               \
  }
  TESSIT_GL_FUNCTIONS(TESSIT_GL_LOAD)
#undef TESSIT_GL_LOAD
#define TESSIT_GL_LOAD_OPTIONAL(name) \
  name = reinterpret_cast<decltype(&gl##name)>(loader("gl" #name));
  TESSIT_GL_OPTIONAL_FUNCTIONS(TESSIT_GL_LOAD_OPTIONAL)
#undef TESSIT_GL_LOAD_OPTIONAL
  return ok;
}

bool GlApi::hasVertexArrays() const {
  return GenVertexArrays != nullptr && BindVertexArray != nullptr &&
         DeleteVertexArrays != nullptr && isEs3();
}

bool GlApi::hasBlit() const { return BlitFramebuffer != nullptr && isEs3(); }

bool GlApi::isEs3() const {
  if (GetString == nullptr) {
    return false;
  }
  const auto* version = reinterpret_cast<const char*>(GetString(GL_VERSION));
  // The prefix is 10 characters long, so version[10] is the major digit: '3' in "OpenGL ES 3.0". A
  // string ending there has its terminator at that index, which fails the range.
  return version != nullptr && std::strncmp(version, "OpenGL ES ", 10) == 0 && version[10] >= '3' &&
         version[10] <= '9';
}

#ifdef __EMSCRIPTEN__
GlApi GlApi::Direct() {
  GlApi api;
#define TESSIT_GL_DIRECT(name) api.name = &gl##name;
  TESSIT_GL_FUNCTIONS(TESSIT_GL_DIRECT)
  TESSIT_GL_OPTIONAL_FUNCTIONS(TESSIT_GL_DIRECT)
#undef TESSIT_GL_DIRECT
  return api;
}
#endif

GLuint GlApi::NewTexture(int w, int h) const {
  GLuint tex = 0;
  GenTextures(1, &tex);
  BindTexture(GL_TEXTURE_2D, tex);
  // GL's default minifying filter reads mipmaps, and with level 0 alone the texture would count as
  // incomplete.
  TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  return tex;
}

}  // namespace engine
