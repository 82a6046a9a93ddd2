// The one main of the benchmark program; each area adds its benchmarks in its own file.
#include <benchmark/benchmark.h>

#include "app/GameConfig.h"
#include "level/TesselShader.h"

int main(int argc, char** argv) {
  UseGameConfig();
  RegisterTesselShader();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
