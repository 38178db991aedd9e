#include "png_writer.h"

#include <png.h>

#include <bit>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace {

struct PngError {
  char text[200] = "";
};

// libpng's own writing to a stream does not say why a write failed.
void writeData(png_structp png, png_bytep data, size_t length) {
  if (std::fwrite(data, 1, length, static_cast<std::FILE*>(png_get_io_ptr(png))) != length) {
    png_error(png, std::strerror(errno));
  }
}

void flushData(png_structp png) {
  if (std::fflush(static_cast<std::FILE*>(png_get_io_ptr(png))) != 0) {
    png_error(png, std::strerror(errno));
  }
}

// libpng reports its errors by a long jump back here. Only trivially destructible objects live
// in this function, so the jump skips no destructor.
bool writeRows(std::FILE* file, int width, int height, png_bytep* rows, PngError& error) {
  png_structp png = png_create_write_struct(
      PNG_LIBPNG_VER_STRING, &error,
      [](png_structp failed, png_const_charp text) {
        PngError& target = *static_cast<PngError*>(png_get_error_ptr(failed));
        std::snprintf(target.text, sizeof target.text, "%s", text);
        png_longjmp(failed, 1);
      },
      [](png_structp, png_const_charp) {});
  if (png == nullptr) {
    std::snprintf(error.text, sizeof error.text, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, file, writeData, flushData);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 16,
               PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  if constexpr (std::endian::native == std::endian::little) {
    png_set_swap(png);  // PNG stores the high byte first
  }
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::string writeGreyPng16(std::FILE* file, int width, int height,
                           const std::vector<std::uint16_t>& pixels) {
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  for (size_t y = 0; y < rows.size(); ++y) {
    // libpng only reads the rows it is given to write.
    rows[y] = reinterpret_cast<png_bytep>(
        const_cast<std::uint16_t*>(pixels.data() + y * static_cast<size_t>(width)));
  }
  PngError error;
  return writeRows(file, width, height, rows.data(), error) ? "" : error.text;
}
