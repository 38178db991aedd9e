// Reading a large EULUMDAT text (no symmetry, 72 C-planes of 181 gamma angles) against the floor
// of a bare std::from_chars loop over the same lines. Both report the text's bytes per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "files/format_reader.h"

namespace {

constexpr int kPlanes = 72;
constexpr int kGammas = 181;

// One set of lamps, intensities with one decimal, as measured files write them.
std::string largeEulumdat() {
  std::string text;
  const auto line = [&text](const std::string& content) {
    text += content;
    text += "\r\n";
  };
  const auto number = [](double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    return std::string(buffer);
  };
  const char* header[] = {
      "Bench Lab",  "3",   "0",   "72", "5",   "181", "1",     "R-1",   "Large", "L-1", "large.ldt",
      "2024-05-01", "600", "600", "80", "580", "580", "0",     "0",     "0",     "0",   "100",
      "85",         "1",   "0",   "1",  "1",   "LED", "10000", "4000K", "80",    "80"};
  for (const char* content : header) {
    line(content);
  }
  for (int i = 0; i < 10; ++i) {
    line(number(0.3 + 0.06 * i));
  }
  for (int c = 0; c < kPlanes; ++c) {
    line(number(5.0 * c));
  }
  for (int g = 0; g < kGammas; ++g) {
    line(number(g));
  }
  const double degree = std::acos(-1.0) / 180;
  for (int c = 0; c < kPlanes; ++c) {
    for (int g = 0; g < kGammas; ++g) {
      const double down = std::max(0.0, std::cos(g * degree));
      line(number(400 * down * down * (1 + 0.5 * std::cos(5 * c * degree)) + 3));
    }
  }
  return text;
}

const std::string& largeText() {
  static const std::string text = largeEulumdat();
  return text;
}

void BM_ReadEulumdat(benchmark::State& state) {
  const String text(largeText());
  const ReadReport report;
  IesData data;
  RawGrid grid;
  for (auto _ : state) {
    data.reset();
    data.fileFormat = kEulumdatFormat;
    if (readEulumdatText(text, data, grid, report) != 1 ||
        grid.values.size() != static_cast<size_t>(kPlanes) * kGammas) {
      state.SkipWithError("the text did not read");
      break;
    }
    benchmark::DoNotOptimize(grid.values.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(largeText().size()));
}
BENCHMARK(BM_ReadEulumdat);

// The floor: every line of the same text handed to std::from_chars, the values summed.
void BM_FromCharsFloor(benchmark::State& state) {
  const std::string& text = largeText();
  for (auto _ : state) {
    double sum = 0;
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    while (at < end) {
      const char* lineEnd = static_cast<const char*>(std::memchr(at, '\r', end - at));
      if (lineEnd == nullptr) {
        lineEnd = end;
      }
      double value = 0;
      std::from_chars(at, lineEnd, value);
      sum += value;
      at = lineEnd + 2;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_FromCharsFloor);

}  // namespace

BENCHMARK_MAIN();
