// Reading a PNG file back, to see what a program wrote.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

struct PngPicture {
  bool read = false;  // false: not a PNG file libpng could read
  int width = 0;
  int height = 0;
  int bitDepth = 0;
  int colorType = 0;  // PNG_COLOR_TYPE_*
  // The samples of a 16-bit greyscale picture, row after row from the top; empty for any other.
  std::vector<std::uint16_t> grey16;
};

PngPicture readPng(const std::filesystem::path& path);
