/*
 * Shows a fixed 640 by 1136 picture in a resizable SDL window, feeds pointer and back-key events
 * to the game and paces its frames. Open builds the window, renderer, streaming texture and
 * optional sound. Poll and Present then work on them until Close, which also cleans up after an
 * Open that failed halfway. Both directions share the Fit letterbox, so a click lands on the
 * canvas point drawn under it. Frame pacing runs on its own clock, which Open starts.
 */
#include "platform/sdl/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Input.h"
#include "platform/render/Framebuffer.h"
#include "platform/sdl/SdlAudio.h"

namespace engine {

namespace {

constexpr int kViewWidth = 640;
constexpr int kViewHeight = 1136;

}  // namespace

SdlBackend::SdlBackend() = default;

SdlBackend::~SdlBackend() { Close(); }

// A call while a window exists succeeds at once and ignores the new size and error text.
bool SdlBackend::Open(int windowWidth, int windowHeight, std::string* error) {
  if (window_ != nullptr) {
    return true;
  }
  // The message is built before Close runs, because the SDL calls in Close could replace the text
  // SDL_GetError returns.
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
  // SDL reads this hint when a texture is created, so it has to be set before SDL_CreateTexture.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    return fail("cannot start SDL video");
  }
  // Set as soon as SDL_Init succeeds, so every later failure reaches SDL_Quit through Close.
  videoStarted_ = true;
  closed_ = false;
  // Without a display SDL falls back to an invisible window; say so unless a driver was asked for.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (std::getenv("SDL_VIDEODRIVER") == nullptr && driver != nullptr &&
      (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    // Puts the text where fail picks it up through SDL_GetError.
    SDL_SetError("no display found (is DISPLAY or WAYLAND_DISPLAY set?)");
    return fail("cannot open the window");
  }
  window_ = SDL_CreateWindow("Tessit", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(1, windowWidth), std::max(1, windowHeight),
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) {
    return fail("cannot open the window");
  }
  // The minimum is 80 by 142, an eighth of the canvas.
  SDL_SetWindowMinimumSize(window_, kViewWidth / 8, kViewHeight / 8);
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (renderer_ == nullptr) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer_ == nullptr) {
    return fail("cannot create a renderer");
  }
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                               kViewWidth, kViewHeight);
  if (texture_ == nullptr) {
    return fail("cannot create the view texture");
  }
  // Without sound the game still runs, silent.
  std::string why;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    // Stays set even when the device fails to open, so Close still shuts the subsystem down.
    audioStarted_ = true;
    audio_ = std::make_unique<SdlAudio>();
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
  // Negative means no schedule yet: the first paced wait counts from its own start.
  nextFrame_ = -1.0;
  return true;
}

// Releases in reverse order of creation: the texture belongs to the renderer, and the renderer to
// the window. Cleared pointers and flags make a repeated call do nothing.
void SdlBackend::Close() {
  audio_.reset();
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

AudioSystem* SdlBackend::audio() { return audio_.get(); }

// The smaller ratio wins, so the whole canvas fits. For 1280 by 1136 the ratios are 2 and 1,
// giving scale 1, x 320 and y 0.
SdlBackend::Letterbox SdlBackend::Fit(int width, int height) {
  Letterbox box;
  box.scale = std::min(static_cast<float>(width) / static_cast<float>(kViewWidth),
                       static_cast<float>(height) / static_cast<float>(kViewHeight));
  // A zero-sized window would give scale 0, by which ToCanvas divides.
  if (!(box.scale > 0.0F)) {
    box.scale = 1.0F;
  }
  box.x = (static_cast<float>(width) - static_cast<float>(kViewWidth) * box.scale) * 0.5F;
  box.y = (static_cast<float>(height) - static_cast<float>(kViewHeight) * box.scale) * 0.5F;
  return box;
}

// Uses the window size, not the renderer's pixel size, because mouse events come in window units.
// The added half aims at the pixel's centre. Points over the bars are not clamped and fall outside
// the canvas.
Point2 SdlBackend::ToCanvas(int windowX, int windowY) const {
  int w = kViewWidth;
  int h = kViewHeight;
  SDL_GetWindowSize(window_, &w, &h);
  const Letterbox box = Fit(w, h);
  return {(static_cast<float>(windowX) + 0.5F - box.x) / box.scale,
          (static_cast<float>(windowY) + 0.5F - box.y) / box.scale};
}

bool SdlBackend::Poll(Input& input) {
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
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
          closed_ = true;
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
        // Only a move at the end of the queue is overwritten, so move, move, press, move becomes
        // move, press, move and the press keeps its place.
        if (!queued.empty() && queued.back().kind == InputEvent::Kind::PointerMove) {
          queued.back().position = p;
        } else {
          input.PointerMove(p);
        }
        break;
      }
      case SDL_KEYDOWN:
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

void SdlBackend::Present(const Framebuffer& frame) {
  // SDL_UpdateTexture reads a full canvas of four-byte pixels, so a frame of any other size is
  // dropped.
  if (renderer_ == nullptr || frame.width != kViewWidth || frame.height != kViewHeight ||
      frame.pixels.size() != static_cast<std::size_t>(kViewWidth) * kViewHeight) {
    return;
  }
  SDL_UpdateTexture(texture_, nullptr, frame.pixels.data(), kViewWidth * 4);
  int w = kViewWidth;
  int h = kViewHeight;
  // On high-density displays the output has more pixels than the window has units.
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) {
    SDL_GetWindowSize(window_, &w, &h);
  }
  const Letterbox box = Fit(w, h);
  SDL_Rect dst;
  dst.w = static_cast<int>(std::lround(static_cast<float>(kViewWidth) * box.scale));
  dst.h = static_cast<int>(std::lround(static_cast<float>(kViewHeight) * box.scale));
  // Centred from the rounded size; with 5 pixels left over, 2 go left and 3 right.
  dst.x = (w - dst.w) / 2;
  dst.y = (h - dst.h) / 2;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  SDL_RenderPresent(renderer_);
}

double SdlBackend::Now() const {
  if (start_ == 0) {
    return 0.0;
  }
  return static_cast<double>(SDL_GetPerformanceCounter() - start_) / ticksPerSecond_;
}

void SdlBackend::WaitForNextFrame(int targetFps) {
  const double now = Now();
  if (targetFps <= 0) {
    nextFrame_ = now;
    return;
  }
  // At 50 fps the period is 0.02 s. With the last target at 1.00, a call at 1.01 aims for 1.02,
  // while one at 1.05 aims for 1.07.
  const double period = 1.0 / targetFps;
  // After a stall the schedule starts again from now rather than rushing to catch up.
  nextFrame_ = nextFrame_ < 0.0 || nextFrame_ + period < now ? now + period : nextFrame_ + period;
  for (;;) {
    const double left = nextFrame_ - Now();
    // Within a millisecond and a half is close enough; the schedule keeps the average rate.
    if (left <= 0.0015) {
      break;
    }
    // Sleeps half a millisecond short and drops the fraction: 10 ms left gives a 9 ms delay, then
    // the loop measures again.
    SDL_Delay(static_cast<Uint32>((left - 0.0005) * 1000.0));
  }
}

void SdlBackend::Resize(int w, int h) {
  if (window_ != nullptr && w > 0 && h > 0) {
    SDL_SetWindowSize(window_, w, h);
  }
}

}  // namespace engine
