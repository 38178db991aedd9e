/*
 * Opens a file, has libpng decode its header and, for 16-bit greyscale only, its samples, and
 * returns the result by value. readPng owns the stream and readInto the libpng structs; each
 * releases its own on success and on failure. A file that cannot be opened gives the default
 * picture, with read false.
 */
#include "support/png_file.h"

#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstdio>

namespace {

// libpng reports its errors by a long jump back here; only trivially destructible objects live
// in this function.
bool readInto(std::FILE* file, PngPicture& picture) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // An error in a later libpng call returns to this condition with a nonzero value, so one cleanup
  // serves failed allocation and failed decoding.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  picture.width = static_cast<int>(png_get_image_width(png, info));
  picture.height = static_cast<int>(png_get_image_height(png, info));
  picture.bitDepth = png_get_bit_depth(png, info);
  picture.colorType = png_get_color_type(png, info);
  if (picture.bitDepth == 16 && picture.colorType == PNG_COLOR_TYPE_GRAY) {
    // PNG stores the high byte first; unswapped, a sample of 1 would read as 256 here.
    if constexpr (std::endian::native == std::endian::little) {
      png_set_swap(png);
    }
    png_read_update_info(png, info);
    picture.grey16.resize(static_cast<size_t>(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y) {
      png_read_row(png, reinterpret_cast<png_bytep>(picture.grey16.data() + y * picture.width),
                   nullptr);
    }
    png_read_end(png, nullptr);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

PngPicture readPng(const std::filesystem::path& path) {
  PngPicture picture;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file != nullptr) {
    picture.read = readInto(file, picture);
    std::fclose(file);
  }
  return picture;
}
