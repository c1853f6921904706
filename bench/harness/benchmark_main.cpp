// main() for the stand-in, as benchmark::benchmark_main provides it for Google Benchmark.
#include "benchmark/benchmark.h"

BENCHMARK_MAIN();
