// The cost of one sample through the built plug-in, as a host pays it (the class table's output,
// the node's Output, the grid that the render published), against the floor of shadeSample on
// the same grid in-process. 181 vertical angles by 73 horizontal angles over the whole circle, at
// random texture coordinates; with 2 threads every thread samples the same node.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "files/read_ies_file.h"
#include "host/started_shader.h"
#include "shading/shade.h"

namespace {

constexpr int kVertical = 181;
constexpr int kHorizontal = 73;
constexpr std::size_t kSamples = 4096;

std::string luminaireText() {
  std::string text = "IESNA:LM-63-2002\r\n[TEST] bench\r\nTILT=NONE\r\n";
  text += "1 1000 1 " + std::to_string(kVertical) + " " + std::to_string(kHorizontal) +
          " 1 2 0 0 0\r\n1 1 100\r\n";
  for (int j = 0; j < kVertical; ++j) {
    text += std::to_string(j) + (j + 1 < kVertical ? " " : "\r\n");
  }
  for (int i = 0; i < kHorizontal; ++i) {
    text += std::to_string(i * 5) + (i + 1 < kHorizontal ? " " : "\r\n");
  }
  for (int i = 0; i < kHorizontal; ++i) {
    for (int j = 0; j < kVertical; ++j) {
      const double beam = std::pow(std::max(std::cos(j * std::numbers::pi / 180), 0.0), 1.5);
      char value[32];
      std::snprintf(value, sizeof value, "%.1f ",
                    50 + 950 * beam * (0.8 + 0.2 * std::cos(i * 0.17)));
      text += value;
    }
    text += "\r\n";
  }
  return text;
}

struct Workload {
  std::filesystem::path file;
  std::vector<OrvaneSample> samples;
  RenderGrid grid;
  std::unique_ptr<StartedShader> shader;
  std::unique_ptr<ShaderRender> render;

  Workload() {
    file = std::filesystem::temp_directory_path() / "orvane-node-output-bench.ies";
    std::ofstream(file, std::ios::binary) << luminaireText();
    std::mt19937 random(2024);
    std::uniform_real_distribution<double> unit(0, 1);
    for (std::size_t k = 0; k < kSamples; ++k) {
      samples.push_back({{unit(random), unit(random), 0}});
    }
    IesData record;
    readIesFile(record, Filename(file.string().c_str()), nullptr, 0);
    grid = RenderGrid(std::move(record));

    shader = std::make_unique<StartedShader>(ORVANE_PLUGIN_FILE);
    if (shader->ok()) {
      render = std::make_unique<ShaderRender>(*shader, file.string());
    }
  }
  ~Workload() {
    render.reset();
    shader.reset();
    std::filesystem::remove(file);
  }
};

Workload& workload() {
  static Workload work;
  return work;
}

void BM_OutputThroughHost(benchmark::State& state) {
  Workload& work = workload();
  if (work.render == nullptr || !work.render->status().empty() || work.grid.values.empty()) {
    state.SkipWithError("the plug-in did not load the luminaire");
    return;
  }
  double sum = 0;
  for (auto _ : state) {
    for (const OrvaneSample& position : work.samples) {
      OrvaneSample sample = position;
      double rgb[3];
      work.shader->node->output(sample, rgb);
      sum += rgb[0];
    }
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kSamples));
}
BENCHMARK(BM_OutputThroughHost)->Threads(1)->Threads(2)->UseRealTime();

void BM_ShadeSampleFloor(benchmark::State& state) {
  Workload& work = workload();
  double sum = 0;
  for (auto _ : state) {
    for (const OrvaneSample& position : work.samples) {
      Vector p{static_cast<Real>(position.p[0]), static_cast<Real>(position.p[1]), 0};
      sum += shadeSample(work.grid, p);
    }
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kSamples));
}
BENCHMARK(BM_ShadeSampleFloor)->Threads(1)->Threads(2)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
