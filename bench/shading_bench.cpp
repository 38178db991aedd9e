// The cost of one sample on a realistic grid (181 vertical angles in steps of 1 degree, 73
// horizontal angles over the whole circle in steps of 5 degrees) at random texture coordinates,
// beside the floor of the same cells: the sixteen grid reads and the weights alone, without
// mapping, folding or edge rules.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "shading/bicubic.h"
#include "shading/shade.h"
#include "shading/texture_mapping.h"

namespace {

constexpr Int32 kVerticalCount = 181;
constexpr Int32 kHorizontalCount = 73;
constexpr std::size_t kSamples = 4096;

struct Workload {
  RenderGrid data;
  std::vector<Vector> positions;
  // The floor's inputs for the same samples: the grid with a border of one value all round, so
  // that every neighbourhood lies inside it, and per sample the index of its first neighbour and
  // the two fractions.
  std::vector<Real> paddedGrid;
  std::vector<Int64> firstNeighbour;
  std::vector<Real> b;
  std::vector<Real> d;
  // shadeSample's value where the whole neighbourhood lies inside the grid, else NaN: there the
  // floor must give the same value.
  std::vector<Real> insideValue;
};

Workload makeWorkload() {
  Workload work;
  RenderGrid& data = work.data;
  data.horizontalSymmetry = kFullCircle;
  data.verticalCount = kVerticalCount;
  data.horizontalCount = kHorizontalCount;
  // A downlight with a slightly oval beam.
  for (Int32 i = 0; i < kHorizontalCount; ++i) {
    const double horizontal = i * 5.0 * std::numbers::pi / 180;
    for (Int32 j = 0; j < kVerticalCount; ++j) {
      const double vertical = j * std::numbers::pi / 180;
      const double beam = std::pow(std::max(std::cos(vertical), 0.0), 1.5);
      data.values.push_back(
          static_cast<Real>(0.05 + 0.95 * beam * (0.8 + 0.2 * std::cos(2 * horizontal))));
    }
  }

  const Int32 paddedWidth = kVerticalCount + 2;
  work.paddedGrid.assign(std::size_t{paddedWidth} * (kHorizontalCount + 2), Real(0.5));
  for (Int32 i = 0; i < kHorizontalCount; ++i) {
    std::copy_n(data.values.begin() + Int64{i} * kVerticalCount, kVerticalCount,
                work.paddedGrid.begin() + Int64{i + 1} * paddedWidth + 1);
  }

  std::mt19937 random(2024);
  std::uniform_real_distribution<double> unit(0, 1);
  for (std::size_t k = 0; k < kSamples; ++k) {
    const Vector position{static_cast<Real>(unit(random)), static_cast<Real>(unit(random)), 0};
    work.positions.push_back(position);
    Vector reached = position;
    const Real value = shadeSample(data, reached);  // leaves the cell's position in reached
    const GridCell cell = locateCell(kVerticalCount, kHorizontalCount, reached.x, reached.y);
    const bool inside = cell.row >= 2 && cell.row <= kHorizontalCount - 2 && cell.col >= 2 &&
                        cell.col <= kVerticalCount - 2;
    work.insideValue.push_back(inside ? value : std::numeric_limits<Real>::quiet_NaN());
    // The padded grid's element (row - 1, col - 1) is the grid's (row - 2, col - 2).
    work.firstNeighbour.push_back(Int64{cell.row - 1} * paddedWidth + (cell.col - 1));
    work.b.push_back(cell.b);
    work.d.push_back(cell.d);
  }
  return work;
}

const Workload& workload() {
  static const Workload work = makeWorkload();
  return work;
}

// One sample per iteration, so that the time columns read as the cost of one sample.
void BM_ShadeSample(benchmark::State& state) {
  const Workload& work = workload();
  std::size_t k = 0;
  for (auto _ : state) {
    Vector position = work.positions[k];
    benchmark::DoNotOptimize(shadeSample(work.data, position));
    k = (k + 1) % kSamples;
  }
  state.SetItemsProcessed(state.iterations());
}

// The floor's work for sample k: the sixteen reads and the weighted sum.
Real gridReadsAndWeights(const Workload& work, std::size_t k) {
  const Int64 w = kVerticalCount + 2;
  const Real* p = work.paddedGrid.data() + work.firstNeighbour[k];
  const Neighbourhood values{{
      {p[0], p[1], p[2], p[3]},
      {p[w], p[w + 1], p[w + 2], p[w + 3]},
      {p[2 * w], p[2 * w + 1], p[2 * w + 2], p[2 * w + 3]},
      {p[3 * w], p[3 * w + 1], p[3 * w + 2], p[3 * w + 3]},
  }};
  return cubicSum(values, work.b[k], work.d[k]);
}

void BM_GridReadsAndWeightsOnly(benchmark::State& state) {
  const Workload& work = workload();
  for (std::size_t k = 0; k < kSamples; ++k) {
    const Real inside = work.insideValue[k];
    if (!std::isnan(inside) && gridReadsAndWeights(work, k) != inside) {
      state.SkipWithError("the floor reads other cells than the shading");
      return;
    }
  }
  std::size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(gridReadsAndWeights(work, k));
    k = (k + 1) % kSamples;
  }
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_ShadeSample)->Threads(1)->Threads(2)->UseRealTime();
BENCHMARK(BM_GridReadsAndWeightsOnly)->Threads(1)->Threads(2)->UseRealTime();

BENCHMARK_MAIN();
