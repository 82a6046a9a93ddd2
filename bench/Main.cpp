// The one main of the benchmark program; each area adds its benchmarks in its own file.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
