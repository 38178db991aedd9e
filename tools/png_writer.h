// Writing a picture as a 16-bit greyscale PNG.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Writes width x height pixels, row after row from the top, to file. Returns the empty text on
// success, otherwise what went wrong.
std::string writeGreyPng16(std::FILE* file, int width, int height,
                           const std::vector<std::uint16_t>& pixels);
