// A picture of the shader's texture over the whole (u, v) square.
#pragma once

#include <cstdint>
#include <functional>

#include "shade.h"

class ProgressBar;

// The texture coordinates of the centre of pixel (x, y) in a width x height picture, v = 1 at the
// top row.
inline double pixelU(int x, int width) {
  return (x + 0.5) / width;
}
inline double pixelV(int y, int height) {
  return 1 - (y + 0.5) / height;
}

// Renders width x height pixels in bands of bandRows rows (the last band may have fewer), on
// `threads` threads at once: pixel (x, y) holds the value of shade at its centre,
// u = (x + 0.5) / width and v = 1 - (y + 0.5) / height, clamped to [0, 1] and scaled to 0..65535.
// Each band is rendered into a buffer of its thread's own and handed to rendered(band, pixels) on
// that thread: pixels holds the band's rows, row after row, until rendered returns. progress, when
// given, follows the rows. An exception that rendered throws is thrown again here.
void renderBands(const Shade& shade, int width, int height, int threads, ProgressBar* progress,
                 int bandRows,
                 const std::function<void(int band, const std::uint16_t* pixels)>& rendered);
