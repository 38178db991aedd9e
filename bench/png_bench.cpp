// orvane render's PNG step, on a 4096 x 2048 render of a sample luminaire through the built
// plug-in library. The bands compressed at the default (fast) and at best, on 1 and 2 threads,
// then written to /dev/null; beside them the floors of copying the pixels and of zlib storing them
// uncompressed (level 0), and libpng's own default settings, which the command used before.
// Then the render's whole work, rendering with the PNG step, against rendering alone: their
// difference is the wall time that the PNG step adds.
#include <benchmark/benchmark.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "loaded_shader.h"
#include "parallel_rows.h"
#include "png_writer.h"
#include "render_picture.h"

namespace {

constexpr int kWidth = 4096;
constexpr int kHeight = 2048;
constexpr long kPixelBytes = 2L * kWidth * kHeight;

const ShaderNode& shader() {
  static LoadedShader loaded;
  return *loaded.shader.node;
}

double grey(double u, double v) {
  return shader().grey(u, v);
}

// The whole picture, row after row from the top, for the steps that take it at once.
const std::vector<std::uint16_t>& renderedPixels() {
  static const std::vector<std::uint16_t> pixels = [] {
    std::vector<std::uint16_t> picture(static_cast<size_t>(kWidth) * kHeight);
    renderBands(grey, kWidth, kHeight, 2, nullptr, 1, [&](int row, const std::uint16_t* rowPixels) {
      std::copy_n(rowPixels, kWidth, picture.data() + static_cast<size_t>(row) * kWidth);
    });
    return picture;
  }();
  return pixels;
}

struct DevNull {
  DevNull() : file(std::fopen("/dev/null", "wb")) {}
  ~DevNull() { std::fclose(file); }
  std::FILE* file;
};

PngCompression compressionOf(const benchmark::State& state) {
  return state.range(0) == 0 ? PngCompression::kFast : PngCompression::kBest;
}

void BM_PngBands(benchmark::State& state) {
  const std::vector<std::uint16_t>& pixels = renderedPixels();
  const int threads = static_cast<int>(state.range(1));
  const DevNull out;
  for (auto _ : state) {
    GreyPng16 png(kWidth, kHeight, compressionOf(state));
    forEachBand(
        png.bands(), threads,
        [&](int band, int) {
          png.compressBand(band,
                           pixels.data() + static_cast<size_t>(band) * png.bandRows() * kWidth);
        },
        [](long) {});
    const std::string error = png.write(out.file);
    if (!error.empty()) {
      state.SkipWithError(error.c_str());
    }
  }
  state.SetBytesProcessed(state.iterations() * kPixelBytes);
}

void BM_PngLibpngDefaults(benchmark::State& state) {
  const std::vector<std::uint16_t>& pixels = renderedPixels();
  const DevNull out;
  for (auto _ : state) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kWidth;
    image.height = kHeight;
    image.format = PNG_FORMAT_LINEAR_Y;  // 16-bit grey, written as it is
    if (png_image_write_to_stdio(&image, out.file, 0, pixels.data(), 0, nullptr) == 0) {
      state.SkipWithError(image.message);
    }
  }
  state.SetBytesProcessed(state.iterations() * kPixelBytes);
}

void BM_PngFloorCopy(benchmark::State& state) {
  const std::vector<std::uint16_t>& pixels = renderedPixels();
  std::vector<std::uint16_t> copy(pixels.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), pixels.data(), kPixelBytes);
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kPixelBytes);
}

void BM_PngFloorStored(benchmark::State& state) {
  const std::vector<std::uint16_t>& pixels = renderedPixels();
  std::vector<Bytef> stored(compressBound(kPixelBytes));
  for (auto _ : state) {
    uLongf length = stored.size();
    if (compress2(stored.data(), &length, reinterpret_cast<const Bytef*>(pixels.data()),
                  kPixelBytes, 0) != Z_OK) {
      state.SkipWithError("zlib failed");
    }
    benchmark::DoNotOptimize(stored.data());
  }
  state.SetBytesProcessed(state.iterations() * kPixelBytes);
}

// The render command's work after loading: the picture rendered in bands on `threads` threads,
// with each band compressed (fast) on its thread and the PNG written, or rendered alone.
void BM_Render(benchmark::State& state) {
  const bool withPng = state.range(0) == 1;
  const int threads = static_cast<int>(state.range(1));
  shader();
  const DevNull out;
  for (auto _ : state) {
    GreyPng16 png(kWidth, kHeight, PngCompression::kFast);
    renderBands(grey, kWidth, kHeight, threads, nullptr, png.bandRows(),
                [&](int band, const std::uint16_t* pixels) {
                  if (withPng) {
                    png.compressBand(band, pixels);
                  } else {
                    benchmark::DoNotOptimize(pixels);
                  }
                });
    if (withPng) {
      const std::string error = png.write(out.file);
      if (!error.empty()) {
        state.SkipWithError(error.c_str());
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

}  // namespace

// Wall-clock time, and the CPU time of all threads beside it: on a machine whose cores are busy
// with other work, the CPU time still tells the work done.
BENCHMARK(BM_PngBands)
    ->ArgNames({"best", "threads"})
    ->ArgsProduct({{0, 1}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_PngLibpngDefaults)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_PngFloorCopy)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_PngFloorStored)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_Render)
    ->ArgNames({"png", "threads"})
    ->ArgsProduct({{0, 1}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

BENCHMARK_MAIN();
