// orvane convert's work on a 50 MB IES file (361 planes of 24001 vertical angles, as the read
// benchmark makes it): the photometry library's read of the text, beside that read followed by
// the EULUMDAT text written from it, and the IES text written back from that EULUMDAT file.
// Each reports the IES file's bytes per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "photometry/eulumdat_writer.h"
#include "photometry/ies_writer.h"
#include "photometry/luminaire.h"

namespace {

constexpr int kVerticalCount = 24001;
constexpr int kHorizontalCount = 361;

// Relative photometry of 1000 lm, angles with as many digits as they need and intensities with
// one decimal, as measured files write them.
const std::string& largeIesText() {
  static const std::string text = [] {
    std::string ies =
        "IESNA:LM-63-2002\r\n[TEST] bench\r\n[MANUFAC] Orvane\r\nTILT=NONE\r\n1 1000 1 " +
        std::to_string(kVerticalCount) + " " + std::to_string(kHorizontalCount) +
        " 1 2 0.5 0.5 0.1\r\n1.0 1.0 100\r\n";
    char number[32];
    const auto numberLines = [&](int count, const char* format, auto value) {
      for (int i = 0; i < count; ++i) {
        std::snprintf(number, sizeof number, format, value(i));
        ies += number;
        ies += (i + 1) % 10 == 0 || i + 1 == count ? "\r\n" : " ";
      }
    };
    numberLines(kVerticalCount, "%.7g", [](int v) { return v * 180.0 / (kVerticalCount - 1); });
    numberLines(kHorizontalCount, "%.7g", [](int h) { return h * 1.0; });
    for (int h = 0; h < kHorizontalCount; ++h) {
      numberLines(kVerticalCount, "%.1f", [&](int v) {
        return 1000 * std::pow(std::cos(v * 3.14159265358979 / 2 / kVerticalCount), 2) + h % 7;
      });
    }
    return ies;
  }();
  return text;
}

void setBytes(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(largeIesText().size()));
}

void BM_ReadIes(benchmark::State& state) {
  for (auto _ : state) {
    const Luminaire luminaire = readIesText(largeIesText());
    benchmark::DoNotOptimize(luminaire.grid.values.data());
  }
  setBytes(state);
}

void BM_ConvertIesToEulumdat(benchmark::State& state) {
  for (auto _ : state) {
    const std::string ldt = eulumdatTextOf(readIesText(largeIesText()));
    benchmark::DoNotOptimize(ldt.data());
  }
  setBytes(state);
}

void BM_ConvertEulumdatToIes(benchmark::State& state) {
  const std::string ldt = eulumdatTextOf(readIesText(largeIesText()));
  for (auto _ : state) {
    const std::string ies = iesTextOf(readEulumdatText(ldt));
    benchmark::DoNotOptimize(ies.data());
  }
  setBytes(state);
}

}  // namespace

BENCHMARK(BM_ReadIes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertIesToEulumdat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertEulumdatToIes)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
