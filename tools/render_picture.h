// A picture of the shader's texture over the whole (u, v) square.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class ProgressBar;

// How the rows are handed out to the threads: in bands of `rows` rows (the last band may have
// fewer). rendered, when given, is called on the thread that rendered a band, with the band's
// number and its first pixel, once all its rows are done.
struct RowBands {
  int rows = 1;
  std::function<void(int band, const std::uint16_t* pixels)> rendered;
};

// width x height pixels, row after row from the top: pixel (x, y) holds the value of shade at
// its centre, u = (x + 0.5) / width and v = 1 - (y + 0.5) / height, clamped to [0, 1] and
// scaled to 0..65535. shade runs on `threads` threads at once; progress, when given, follows
// the rows.
std::vector<std::uint16_t> renderPicture(const std::function<double(double u, double v)>& shade,
                                         int width, int height, int threads, ProgressBar* progress,
                                         const RowBands& bands = {});
