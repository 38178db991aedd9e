// The polar intensity diagram that lighting people read: two vertical planes of the luminaire,
// intensity over the vertical angle, 0 degrees pointing down.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Relative intensities at the vertical angles 0, 1, ..., 180 degrees of four half planes.
struct PolarPlanes {
  std::vector<double> c0, c180, c90, c270;
};

// Samples the four half planes through shade(u, v), the shader's value at a texture coordinate.
PolarPlanes samplePolarPlanes(const std::function<double(double u, double v)>& shade);

// The diagram as a standalone SVG document: the C0-C180 plane (C180 left, C0 right) and the
// C90-C270 plane (C270 left, C90 right), rings of relative intensity, the angles, and title.
std::string polarPlotSvg(const std::string& title, const PolarPlanes& planes);
