#include "render_picture.h"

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
                                         int width, int height, int threads,
                                         ProgressBar* progress) {
  std::vector<std::uint16_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  const auto renderRow = [&](int y) {
    const double v = 1 - (y + 0.5) / height;
    std::uint16_t* row = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    for (int x = 0; x < width; ++x) {
      row[x] = toPixel(shade((x + 0.5) / width, v));
    }
  };
  forEachRow(height, threads, renderRow, [&](long rowsDone) {
    if (progress != nullptr) {
      progress->update(rowsDone);
    }
  });
  return pixels;
}
