// orvane render's work, 4096 x 2048 samples of a sample luminaire through the built plug-in
// library, on 1 and 2 threads; beside it the same loop with a shader that does nothing, the
// floor that the render loop itself costs.
#include <benchmark/benchmark.h>

#include "loaded_shader.h"
#include "png_writer.h"
#include "render_picture.h"

namespace {

constexpr int kWidth = 4096;
constexpr int kHeight = 2048;

void renderAndCount(benchmark::State& state, const Shade& shade) {
  const int threads = static_cast<int>(state.range(0));
  // The bands of the command's render, each handed on where the command compresses it.
  const int bandRows = GreyPng16(kWidth, kHeight, PngCompression::kFast).bandRows();
  for (auto _ : state) {
    renderBands(shade, kWidth, kHeight, threads, nullptr, bandRows,
                [](int, const std::uint16_t* pixels) { benchmark::DoNotOptimize(pixels); });
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_RenderSample(benchmark::State& state) {
  static LoadedShader shader;
  const ShaderNode& node = *shader.shader.node;
  renderAndCount(state, [&](double u, double v) { return node.grey(u, v); });
}

void BM_RenderLoopFloor(benchmark::State& state) {
  renderAndCount(state, [](double u, double v) { return u * v; });
}

}  // namespace

// Wall-clock time for the rate, and the CPU time of all threads beside it: on a machine whose
// cores are busy with other work, the CPU time per sample still tells how well the threads scale.
BENCHMARK(BM_RenderSample)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_RenderLoopFloor)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

BENCHMARK_MAIN();
