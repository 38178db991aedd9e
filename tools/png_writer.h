// Writing a picture as a 16-bit greyscale PNG. The picture is compressed in bands of rows, each
// on its own, so that the threads that render the bands can compress them as they finish.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

enum class PngCompression {
  kFast,  // zlib's level 1: quick, a larger file
  kBest,  // zlib's level 6: several times the work, a smaller file
};

class GreyPng16 {
 public:
  GreyPng16(int width, int height, PngCompression compression);

  // Rows in each band; the last band may have fewer.
  int bandRows() const { return bandRows_; }
  int bands() const { return static_cast<int>(bands_.size()); }
  // Compresses band number band, whose pixels are row after row at rows. Each band once; bands
  // may be compressed in any order, different ones on different threads at once. Throws
  // std::bad_alloc when memory runs out.
  void compressBand(int band, const std::uint16_t* rows);
  // Writes the PNG file once every band has been compressed. Returns the empty text on success,
  // otherwise what went wrong.
  std::string write(std::FILE* file) const;

 private:
  struct Band {
    std::vector<unsigned char> deflated;  // raw deflate data, ending on a byte boundary
    std::uint32_t adler = 1;              // the checksum of the band's filtered rows
  };

  // The rows in band number band.
  int rowsIn(int band) const { return std::min(bandRows_, height_ - band * bandRows_); }

  int width_;
  int height_;
  int level_;
  int bandRows_;
  std::vector<Band> bands_;
};
