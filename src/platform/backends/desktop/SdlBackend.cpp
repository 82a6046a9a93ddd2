/*
 * Puts the game in an SDL window, drawing through OpenGL ES or in software, turns SDL events into
 * game input and paces the frames. Open comes first and makes the window and, for GL, its context;
 * StartRenderer then builds the renderer itself, since that needs the game's resources. When GL
 * fails in either step, FallBackToSoftware rebuilds the window without it, and wanted_ holds the
 * choice that later steps act on. After that Poll collects input, and Present redraws when the
 * renderer has a new frame or refresh_ is set. Close undoes however much of Open succeeded, so
 * failures and the destructor both use it.
 */
#include "platform/backends/desktop/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/backends/desktop/SdlAudio.h"
#include "platform/backends/desktop/SdlOpenUrl.h"
#include "platform/backends/desktop/SdlXErrorTrap.h"
#include "platform/core/Input.h"
#include "platform/core/RuntimeConfig.h"
#include "platform/core/Services.h"
#include "platform/render/Backdrop.h"
#include "platform/render/Framebuffer.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/GlRenderer.h"

namespace engine {

namespace {

// At least 1, because Fit divides by the view's size and the view texture is created with it.
int ViewWidth() { return std::max(1, runtimeConfig().viewWidth); }
int ViewHeight() { return std::max(1, runtimeConfig().viewHeight); }

}  // namespace

SdlBackend::SdlBackend(RendererKind wanted) : wanted_(wanted) {}

namespace {
// Mesa's llvmpipe, softpipe and swrast, and SwiftShader, draw GL on the CPU.
bool RasterisesOnCpu(const GlApi& gl) {
  const auto* name = reinterpret_cast<const char*>(gl.GetString(GL_RENDERER));
  // A driver that gives no name counts as a GPU, so GpuOrSoftware stays with GL.
  if (name == nullptr) {
    return false;
  }
  const std::string_view renderer(name);
  for (const std::string_view cpu : {"llvmpipe", "softpipe", "swrast", "SwiftShader"}) {
    // Searched for, not compared: Mesa puts details of its own after "llvmpipe" in this string.
    if (renderer.find(cpu) != std::string_view::npos) {
      return true;
    }
  }
  return false;
}
}  // namespace

SdlBackend::~SdlBackend() { Close(); }

UrlOpener SdlBackend::urlOpener() const { return &SdlOpenUrl; }

bool SdlBackend::Open(std::string* error) {
  if (window_ != nullptr) {
    return true;
  }
  // The message is built before Close runs, because SDL_Quit clears SDL's error text.
  const auto fail = [&](const char* what) {
    if (error != nullptr) {
      *error = std::string(what) + ": " + SDL_GetError();
    }
    Close();
    return false;
  };
  // Touch drives the pointer through the emulated mouse only: one event stream, no doubles.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    return fail("cannot start SDL video");
  }
  // From here on Close has to call SDL_Quit; had SDL_Init failed, it would skip that.
  videoStarted_ = true;
  closed_ = false;
  // Without a display SDL falls back to an invisible window; say so unless a driver was asked for.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (std::getenv("SDL_VIDEODRIVER") == nullptr && driver != nullptr &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    // Stored as SDL's error because fail appends SDL_GetError to its own words.
    SDL_SetError("no display found (is DISPLAY or WAYLAND_DISPLAY set?)");
    return fail("cannot open the window");
  }
  if (wanted_ != RendererKind::Software) {
    // Until the GL renderer has started (StartRenderer): a broken driver must not end the game.
    glTrap_ = std::make_unique<SdlXErrorTrap>();
    // The software renderer's line says why; the driver loader's own lines would only repeat it.
    ::setenv("LIBGL_DEBUG", "quiet", 0);
    ::setenv("EGL_LOG_LEVEL", "fatal", 0);
    std::string why;
    // A failed GL view is not an error in itself: Open fails only if the software view cannot be
    // opened either, and then FallBackToSoftware has filled in the error.
    if (!OpenGlView(&why) && !FallBackToSoftware(why, error)) {
      Close();
      return false;
    }
  } else if (!OpenSoftwareView(error)) {
    Close();
    return false;
  }
  // Without sound the game still runs, silent.
  std::string why;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    audioStarted_ = true;
    audio_ = std::make_unique<SdlAudio>();
    // Dropping the object makes audio() return null. audioStarted_ stays set, so Close still shuts
    // the subsystem down.
    if (!audio_->Open(&why)) {
      audio_.reset();
    }
  } else {
    why = SDL_GetError();
  }
  if (!audio_) {
    std::fprintf(stderr, "audio: no device (%s), running silent\n", why.c_str());
  }
  start_ = SDL_GetPerformanceCounter();
  ticksPerSecond_ = static_cast<double>(SDL_GetPerformanceFrequency());
  // Negative means no frame yet, a value Now() does not give: FrameTime then answers with the
  // nominal period, and WaitForNextFrame starts its schedule from the current time.
  nextFrame_ = -1.0;
  lastFrame_ = -1.0;
  return true;
}

bool SdlBackend::CreateWindow(bool gl) {
  const RuntimeConfig& config = runtimeConfig();
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (gl) {
    flags |= SDL_WINDOW_OPENGL;
  }
  window_ =
      SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       std::max(1, config.windowWidth), std::max(1, config.windowHeight), flags);
  if (window_ == nullptr) {
    return false;
  }
  // An eighth of the view each way: a view of 800 by 480 can be shrunk to 100 by 60.
  SDL_SetWindowMinimumSize(window_, ViewWidth() / 8, ViewHeight() / 8);
  return true;
}

bool SdlBackend::OpenSoftwareView(std::string* error) {
  // Unlike the one in Open, this closes nothing: whatever was made stays in the members until
  // Close releases it.
  const auto fail = [&](const char* what) {
    if (error != nullptr) {
      *error = std::string(what) + ": " + SDL_GetError();
    }
    return false;
  };
  // The window's surface in plain memory: no GL behind it either.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (window_ == nullptr && !CreateWindow(false)) {
    return fail("cannot open the window");
  }
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) {
    return fail("cannot create a renderer");
  }
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                               ViewWidth(), ViewHeight());
  if (texture_ == nullptr) {
    return fail("cannot create the view texture");
  }
  // Without it the bars stay black; the game still shows.
  backdrop_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                backdrop::kWidth, backdrop::kHeight);
  return true;
}

bool SdlBackend::OpenGlView(std::string* why) {
  // OpenGL ES 2.0, what phones and WebGL 1 offer; the view framebuffer has its own depth.
  SDL_GL_ResetAttributes();
  // The attributes must be set before CreateWindow, since SDL picks the window's pixel format from
  // them.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  if (!CreateWindow(true)) {
    *why = std::string("no GL context (no GL window: ") + SDL_GetError() + ")";
    return false;
  }
  std::string xError;
  // X errors arrive after the request that caused them, so SDL can report success for something
  // the server refused. The trap is therefore asked after the window, after the context and once
  // more after the first GL query.
  if (GlFailed(&xError)) {
    *why = "no GL context (" + xError + ")";
    return false;
  }
  glContext_ = SDL_GL_CreateContext(window_);
  // With no context the trap is not asked, xError stays empty and SDL's own text gives the reason.
  if (glContext_ == nullptr || GlFailed(&xError)) {
    *why = "no GL context (" + (glContext_ == nullptr ? std::string(SDL_GetError()) : xError) + ")";
    return false;
  }
  // Frames are paced by the clock, not by the display.
  SDL_GL_SetSwapInterval(0);
  glApi_ = std::make_unique<GlApi>();
  if (!glApi_->Load(&SDL_GL_GetProcAddress, why)) {
    *why = "no GL context (" + *why + ")";
    return false;
  }
  const bool onCpu = RasterisesOnCpu(*glApi_);
  if (GlFailed(&xError)) {
    *why = "no GL context (" + xError + ")";
    return false;
  }
  // Only GpuOrSoftware turns down GL drawn on the CPU; a caller who asked for Gl outright keeps
  // it, even on llvmpipe.
  if (wanted_ == RendererKind::GpuOrSoftware && onCpu) {
    *why = "GL runs on the CPU here";
    return false;
  }
  // Settles GpuOrSoftware as Gl, the value StartRenderer tests before it builds the GL renderer.
  wanted_ = RendererKind::Gl;
  return true;
}

// Without a trap, as in a software run or once StartRenderer has dropped it, nothing counts as
// failed.
bool SdlBackend::GlFailed(std::string* why) const {
  return glTrap_ != nullptr && glTrap_->Caught(window_, why);
}

void SdlBackend::CloseGl() {
  gl_.reset();  // while its context is current
  // Released after gl_, which was constructed with a reference to it.
  glApi_.reset();
  if (glContext_ != nullptr) {
    SDL_GL_DeleteContext(glContext_);
    glContext_ = nullptr;
  }
}

bool SdlBackend::FallBackToSoftware(const std::string& why, std::string* error) {
  // Said once the game's log is open (StartRenderer).
  fallback_ = "renderer: " + why + ", drawing with the software renderer";
  // StartRenderer builds the software renderer on seeing this value.
  wanted_ = RendererKind::Software;
  CloseGl();
  if (window_ != nullptr) {
    // This window was made for OpenGL. With window_ null, OpenSoftwareView creates a plain one in
    // its place.
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  // The new window is still blank, so the next Present has to draw even without a new frame.
  refresh_ = true;
  return OpenSoftwareView(error);
}

// Each step tests its member and resets it, so this works on a half-opened backend and may be
// called twice.
void SdlBackend::Close() {
  software_.reset();
  CloseGl();
  glTrap_.reset();
  // Its destructor closes the device, which has to happen before the audio subsystem quits below.
  audio_.reset();
  // Textures go before their renderer: SDL_DestroyRenderer frees them too, and destroying them
  // after it would use dead pointers.
  if (backdrop_ != nullptr) {
    SDL_DestroyTexture(backdrop_);
    backdrop_ = nullptr;
  }
  if (texture_ != nullptr) {
    SDL_DestroyTexture(texture_);
    texture_ = nullptr;
  }
  if (renderer_ != nullptr) {
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
  }
  if (window_ != nullptr) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (audioStarted_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioStarted_ = false;
  }
  if (videoStarted_) {
    SDL_Quit();
    videoStarted_ = false;
  }
}

// Null before Open and whenever the game runs silent.
AudioSystem* SdlBackend::audio() { return audio_.get(); }

// A second call builds nothing new, as a renderer that already exists is kept.
bool SdlBackend::StartRenderer(Resources& resources, std::string* error) {
  if (wanted_ == RendererKind::Gl && !gl_ && glApi_) {
    gl_ = std::make_unique<GlRenderer>(resources, *glApi_);
    std::string why;
    // Init may succeed and still have raised an X error, so both are checked.
    const bool started = gl_->Init(&why) && !GlFailed(&why);
    if (!started && !FallBackToSoftware("no GL context (" + why + ")", error)) {
      glTrap_.reset();
      return false;
    }
  }
  // GL has started or is given up: X errors from now on are Xlib's again.
  glTrap_.reset();
  // Also reached straight after a fallback above, which has just changed wanted_ to Software.
  if (wanted_ == RendererKind::Software && !software_) {
    software_ = std::make_unique<SoftwareRenderer>(resources);
  }
  if (!fallback_.empty()) {
    Log(fallback_);
    fallback_.clear();
  }
  return true;
}

// Null until StartRenderer has succeeded. A fallback resets gl_, so the software renderer is found
// then.
Renderer* SdlBackend::renderer() {
  if (gl_) {
    return gl_.get();
  }
  return software_.get();
}

// The largest scale at which the whole view fits, centred. A view of 800 by 480 in a window of
// 1000 by 480 gives min(1.25, 1.0) = 1.0, x = 100 and y = 0.
SdlBackend::Letterbox SdlBackend::Fit(int width, int height) {
  const int viewWidth = ViewWidth();
  const int viewHeight = ViewHeight();
  Letterbox box;
  box.scale = std::min(static_cast<float>(width) / static_cast<float>(viewWidth),
                       static_cast<float>(height) / static_cast<float>(viewHeight));
  // A window with no width or height would give 0, and ToCanvas divides by the scale.
  if (!(box.scale > 0.0F)) {
    box.scale = 1.0F;
  }
  box.x = (static_cast<float>(width) - static_cast<float>(viewWidth) * box.scale) * 0.5F;
  box.y = (static_cast<float>(height) - static_cast<float>(viewHeight) * box.scale) * 0.5F;
  return box;
}

// Uses the window's size in window units, as mouse events do, not its pixels, which differ on
// high-DPI displays. The 0.5 aims at the pixel's centre: with x = 100 and scale 1, windowX 100
// becomes 0.5. A point on the bars falls outside the view, so windowX 0 becomes -99.5.
Point2 SdlBackend::ToCanvas(int windowX, int windowY) const {
  int w = ViewWidth();
  int h = ViewHeight();
  SDL_GetWindowSize(window_, &w, &h);
  const Letterbox box = Fit(w, h);
  return {(static_cast<float>(windowX) + 0.5F - box.x) / box.scale,
          (static_cast<float>(windowY) + 0.5F - box.y) / box.scale};
}

// Empties SDL's queue even after a request to close, and appends to `events` without clearing it.
// closed_ stays set until the next Open, so later calls return false as well.
bool SdlBackend::Poll(Input& input, std::vector<WindowEvent>& events) {
  if (window_ == nullptr) {
    return false;
  }
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    switch (e.type) {
      case SDL_QUIT:
        closed_ = true;
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            closed_ = true;
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            events.push_back({WindowEvent::Kind::FocusLost, 0, 0});
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            events.push_back({WindowEvent::Kind::FocusGained, 0, 0});
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            events.push_back({WindowEvent::Kind::Minimised, 0, 0});
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
            refresh_ = true;
            events.push_back({WindowEvent::Kind::Restored, 0, 0});
            break;
          // Sent for sizes set by the program as well as by the user, so Resize is reported here
          // too.
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            refresh_ = true;
            events.push_back({WindowEvent::Kind::Resized, e.window.data1, e.window.data2});
            break;
          case SDL_WINDOWEVENT_EXPOSED:
            refresh_ = true;
            break;
          default:
            break;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) {
          input.PointerDown(ToCanvas(e.button.x, e.button.y));
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) {
          input.PointerUp(ToCanvas(e.button.x, e.button.y));
        }
        break;
      case SDL_MOUSEMOTION: {
        // Consecutive moves collapse into the last position.
        const Point2 p = ToCanvas(e.motion.x, e.motion.y);
        auto& queued = input.pending();
        // Only the newest queued event is looked at, so order is kept: move, press, move stays
        // three events.
        if (!queued.empty() && queued.back().kind == InputEvent::Kind::PointerMove) {
          queued.back().position = p;
        } else {
          input.PointerMove(p);
        }
        break;
      }
      case SDL_KEYDOWN:
        // A held key repeats its event with repeat set; skipping those gives one back action for
        // each press.
        if (e.key.repeat == 0 && (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
                                  e.key.keysym.scancode == SDL_SCANCODE_AC_BACK)) {
          input.BackKey();
        }
        break;
      default:
        break;  // touch arrives as mouse events; finger events are not used
    }
  }
  return !closed_;
}

void SdlBackend::Present() {
  Renderer* r = renderer();
  if (r == nullptr || window_ == nullptr) {
    return;
  }
  const bool fresh = r->TakeNewFrame();
  if (!fresh && !refresh_) {
    return;  // the window still shows this picture
  }
  refresh_ = false;
  if (gl_) {
    int w = 0;
    int h = 0;
    // Pixels, not window units: the window allows high DPI, where the two differ.
    SDL_GL_GetDrawableSize(window_, &w, &h);
    gl_->Present(w, h);
    SDL_GL_SwapWindow(window_);
  } else if (software_) {
    Present(software_->frame());
  }
}

// Draws the picture without showing it, for both Present and PresentAndRead. A frame of another
// size than the view is refused, because the texture was created at the view's size.
bool SdlBackend::Compose(const Framebuffer& frame) {
  const int viewWidth = ViewWidth();
  const int viewHeight = ViewHeight();
  if (renderer_ == nullptr || frame.width != viewWidth || frame.height != viewHeight ||
      frame.pixels.size() != static_cast<std::size_t>(viewWidth) * viewHeight) {
    return false;
  }
  // The last argument is the length of a row in bytes, 4 for each pixel: 3200 for a view 800 wide.
  SDL_UpdateTexture(texture_, nullptr, frame.pixels.data(), viewWidth * 4);
  int w = viewWidth;
  int h = viewHeight;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) {
    SDL_GetWindowSize(window_, &w, &h);
  }
  const backdrop::Rect fit = backdrop::Fit(viewWidth, viewHeight, w, h);
  // This black is what the bars show when there is no backdrop.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (backdrop_ != nullptr && backdrop::HasBars(fit, w, h)) {
    // The bars: the view blurred and dimmed, covering the window.
    backdrop::Shrink(frame, backdropPixels_);
    SDL_UpdateTexture(backdrop_, nullptr, backdropPixels_.data(), backdrop::kWidth * 4);
    const backdrop::Rect cover = backdrop::Cover(viewWidth, viewHeight, w, h);
    const SDL_Rect under{cover.x, cover.y, cover.w, cover.h};
    SDL_RenderCopy(renderer_, backdrop_, nullptr, &under);
  }
  // Drawn last, since the backdrop also lies under the view.
  const SDL_Rect dst{fit.x, fit.y, fit.w, fit.h};
  SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  return true;
}

void SdlBackend::Present(const Framebuffer& frame) {
  if (Compose(frame)) {
    SDL_RenderPresent(renderer_);
  }
}

bool SdlBackend::PresentAndRead(const Framebuffer& frame, std::vector<std::uint32_t>& out,
                                int& width, int& height) {
  // False here means nothing was shown; if only the read below fails, the frame still appears.
  if (!Compose(frame) || SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 ||
      height <= 0) {
    return false;
  }
  out.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  // Read before SDL_RenderPresent, after which the back buffer's contents are undefined.
  const bool read =
      SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), width * 4) == 0;
  SDL_RenderPresent(renderer_);
  return read;
}

double SdlBackend::Now() const {
  if (start_ == 0) {
    return 0.0;
  }
  // Subtracted as integers first, so a large counter value loses no precision in the double.
  return static_cast<double>(SDL_GetPerformanceCounter() - start_) / ticksPerSecond_;
}

float SdlBackend::FrameTime() {
  const double now = Now();
  const double last = lastFrame_;
  lastFrame_ = now;
  // The first frame has nothing to measure from, so it gets the nominal period: 1/60 s when no
  // rate is set.
  if (last < 0.0) {
    const int fps = runtimeConfig().targetFrameRate;
    return 1.0F / static_cast<float>(fps > 0 ? fps : 60);
  }
  // Not capped: after a stall of two seconds the caller gets 2.0.
  return static_cast<float>(now - last);
}

void SdlBackend::WaitForNextFrame(int targetFps) {
  const double now = Now();
  if (targetFps <= 0) {
    // No waiting without a target, but the schedule follows along so that pacing can resume from
    // here.
    nextFrame_ = now;
    return;
  }
  // At 50 frames a second the period is 0.02. With nextFrame_ at 1.000 and now at 1.010 the next
  // frame is due at 1.020, so a late wake-up is not added on; with now at 1.050 that time has
  // passed and it becomes 1.070.
  const double period = 1.0 / targetFps;
  // After a stall the schedule starts again from now rather than rushing to catch up.
  nextFrame_ = nextFrame_ < 0.0 || nextFrame_ + period < now ? now + period : nextFrame_ + period;
  for (;;) {
    const double left = nextFrame_ - Now();
    // Within a millisecond and a half is close enough; the schedule keeps the average rate.
    if (left <= 0.0015) {
      break;
    }
    // Sleeps a little short, since SDL_Delay may overrun, and the loop then measures again: with
    // 10 ms left it asks for 9.
    SDL_Delay(static_cast<Uint32>((left - 0.0005) * 1000.0));
  }
}

void SdlBackend::Resize(int width, int height) {
  if (window_ != nullptr && width > 0 && height > 0) {
    // refresh_ is not set here; the size event that follows does that in Poll.
    SDL_SetWindowSize(window_, width, height);
  }
}

// Without a window the result is a default WindowSize.
WindowSize SdlBackend::windowSize() const {
  WindowSize size;
  if (window_ != nullptr) {
    SDL_GetWindowSize(window_, &size.width, &size.height);
  }
  return size;
}

}  // namespace engine
