// The main of every benchmark program: Google Benchmark's own, with the
// build that made the figures named in the report's context, since a build
// without optimisation or with sanitizers measures something else.
#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
  benchmark::AddCustomContext("brelo_build_type", BRELO_BUILD_TYPE);
  benchmark::AddCustomContext("brelo_sanitizers", BRELO_SANITIZERS);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
