#include "app/FrameLoop.h"

#include <algorithm>
#include <cstdio>

#include "app/ScriptSource.h"
#include "platform/core/Input.h"
#include "platform/core/Runtime.h"
#include "platform/core/RuntimeConfig.h"
#include "platform/core/Services.h"
#include "platform/core/Time.h"
#include "platform/render/Renderer.h"

FrameLoop::FrameLoop(engine::Backend& backend, engine::Runtime& runtime, const GameHooks& hooks,
                     ScriptSource& script, Limits limits)
    : backend_(backend),
      runtime_(runtime),
      script_(script),
      limits_(std::move(limits)),
      driver_(runtime, hooks, backend) {
  events_.reserve(16);
  if (backend_.showsFrames()) {
    if (engine::Renderer* renderer = backend_.renderer()) {
      runtime_.setDrawHook([renderer, &runtime] { renderer->Draw(runtime.scene()); });
    }
  }
}

bool FrameLoop::LimitReached() const {
  return limits_.frames > 0 && runtime_.frame() >= static_cast<std::uint64_t>(limits_.frames);
}

bool FrameLoop::End(Ending ending) {
  if (over_) {
    return false;
  }
  over_ = true;
  if (ending == Ending::Error) {
    status_ = 2;
  }
  if (ending == Ending::Normal && !limits_.screenshot.empty() &&
      !driver_.Screenshot(limits_.screenshot)) {
    status_ = 1;
  }
  // A picture or a dump the script asked for could not be written.
  if (status_ == 0 && driver_.outputFailed()) {
    status_ = 1;
  }
  return false;
}

void FrameLoop::TakeWindowEvents() {
  bool left = false;
  for (const engine::WindowEvent& e : events_) {
    left = left || e.kind == engine::WindowEvent::Kind::FocusLost ||
           e.kind == engine::WindowEvent::Kind::Minimised;
  }
  events_.clear();
  if (left) {
    runtime_.svc().input->AppPause();
  }
}

bool FrameLoop::ApplyDueCommands() {
  // On a fixed clock the script sets the pace: wait for each command as it comes.
  const bool block = !backend_.realTime();
  while (waitFrames_ == 0 && !scriptEnded_) {
    switch (script_.Next(command_, block, error_)) {
      case ScriptSource::Status::Error:
        std::fprintf(stderr, "%s\n", error_.c_str());
        return End(Ending::Error);
      case ScriptSource::Status::Pending:
        return true;
      case ScriptSource::Status::End:
        scriptEnded_ = true;
        break;
      case ScriptSource::Status::Command:
        if (command_.kind == ScriptCommand::Kind::Wait) {
          waitFrames_ = command_.a;
        } else if (command_.kind == ScriptCommand::Kind::Quit) {
          return End(Ending::Normal);
        } else {
          driver_.Apply(command_);
        }
        break;
    }
  }
  // On a fixed clock, frames run only while the script waits, or up to the frame limit once it
  // has ended.
  if (block && waitFrames_ == 0 && limits_.frames == 0) {
    return End(Ending::Normal);
  }
  return true;
}

bool FrameLoop::Step() {
  if (over_) {
    return false;
  }
  if (!backend_.Poll(*runtime_.svc().input, events_)) {
    return End(Ending::Closed);
  }
  TakeWindowEvents();
  if (!ApplyDueCommands()) {
    return false;
  }
  if (LimitReached() || runtime_.quitting()) {
    return End(Ending::Normal);
  }
  const float dt = std::clamp(backend_.FrameTime(), 0.0F, engine::runtimeConfig().maxFrameTime);
  // The clock advances by the capped frame time: a long stall never jumps it.
  runtime_.Frame(dt);
  backend_.Present();
  if (waitFrames_ > 0) {
    --waitFrames_;
  }
  if (LimitReached() || runtime_.quitting()) {
    return End(Ending::Normal);
  }
  return true;
}

int FrameLoop::Run() {
  while (Step()) {
    backend_.WaitForNextFrame(runtime_.svc().time->targetFrameRate());
  }
  return status_;
}
