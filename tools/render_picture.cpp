#include "render_picture.h"

#include <algorithm>
#include <cmath>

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

std::vector<std::uint16_t> renderPicture(const std::function<double(double u, double v)>& shade,
                                         int width, int height, int threads, ProgressBar* progress,
                                         const RowBands& bands) {
  std::vector<std::uint16_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  const auto renderBand = [&](int band) {
    const int first = band * bands.rows;
    const int end = std::min(height, first + bands.rows);
    std::uint16_t* const bandPixels =
        pixels.data() + static_cast<size_t>(first) * static_cast<size_t>(width);
    std::uint16_t* row = bandPixels;
    for (int y = first; y < end; ++y, row += width) {
      const double v = 1 - (y + 0.5) / height;
      for (int x = 0; x < width; ++x) {
        row[x] = toPixel(shade((x + 0.5) / width, v));
      }
    }
    if (bands.rendered) {
      bands.rendered(band, bandPixels);
    }
  };
  const int bandCount = (height + bands.rows - 1) / bands.rows;
  forEachBand(bandCount, threads, renderBand, [&](long bandsDone) {
    if (progress != nullptr) {
      progress->update(std::min<long>(height, bandsDone * bands.rows));
    }
  });
  return pixels;
}
