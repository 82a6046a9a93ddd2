/*
 * Keeps one program-wide configuration, made with its defaults on first use, which readers share
 * by reference and SetRuntimeConfig replaces whole.
 */
#include "platform/core/RuntimeConfig.h"

#include <utility>

namespace engine {

namespace {

RuntimeConfig& Current() {
  static RuntimeConfig config;
  return config;
}

}  // namespace

const RuntimeConfig& runtimeConfig() { return Current(); }

void SetRuntimeConfig(RuntimeConfig config) { Current() = std::move(config); }

}  // namespace engine
