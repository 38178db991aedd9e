// The shader's value at a texture coordinate, as the command's pictures sample it.
#pragma once

#include <functional>

using Shade = std::function<double(double u, double v)>;
