// A picture of the shader's texture over the whole (u, v) square.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class ProgressBar;

// width x height pixels, row after row from the top: pixel (x, y) holds the value of shade at
// its centre, u = (x + 0.5) / width and v = 1 - (y + 0.5) / height, clamped to [0, 1] and
// scaled to 0..65535. shade runs on `threads` threads at once; progress, when given, follows
// the rows.
std::vector<std::uint16_t> renderPicture(const std::function<double(double u, double v)>& shade,
                                         int width, int height, int threads, ProgressBar* progress);
