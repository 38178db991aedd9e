#include "render_picture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "parallel_rows.h"
#include "progress_bar.h"

namespace {

// value clamped to [0, 1] and rounded to 16 bits; not-a-number is 0.
std::uint16_t toPixel(double value) {
  if (!(value > 0)) {
    return 0;
  }
  if (value >= 1) {
    return 65535;
  }
  return static_cast<std::uint16_t>(std::lround(value * 65535));
}

}  // namespace

void renderBands(const Shade& shade, int width, int height, int threads, ProgressBar* progress,
                 int bandRows,
                 const std::function<void(int band, const std::uint16_t* pixels)>& rendered) {
  // A band at a time, in memory that each thread reuses: the whole picture would cost a page
  // fault for every 4 KB of it.
  std::vector<std::vector<std::uint16_t>> buffers(static_cast<size_t>(threads));
  const auto renderBand = [&](int band, int worker) {
    std::vector<std::uint16_t>& pixels = buffers[static_cast<size_t>(worker)];
    pixels.resize(static_cast<size_t>(bandRows) * static_cast<size_t>(width));
    const int first = band * bandRows;
    const int end = std::min(height, first + bandRows);
    std::uint16_t* row = pixels.data();
    for (int y = first; y < end; ++y, row += width) {
      const double v = pixelV(y, height);
      for (int x = 0; x < width; ++x) {
        row[x] = toPixel(shade(pixelU(x, width), v));
      }
    }
    rendered(band, pixels.data());
  };
  forEachBand((height + bandRows - 1) / bandRows, threads, renderBand, [&](long bandsDone) {
    if (progress != nullptr) {
      progress->update(std::min<long>(height, bandsDone * bandRows));
    }
  });
}
