#include "png_writer.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <new>
#include <span>

namespace {

// About 512 KB of pixels a band: large enough to compress well, small enough to share out.
constexpr int kBandPixels = 1 << 18;

// Each row is stored as its difference from the sample to its left (PNG's "Sub" filter). A
// rendered texture changes smoothly, so the differences are small and compress well, and the
// filter costs one subtraction a byte.
constexpr unsigned char kSubFilter = 1;

// One row with its filter byte in front: each 16-bit sample, high byte first, minus the one to
// its left, byte by byte modulo 256.
void filterRow(const std::uint16_t* row, int width, unsigned char* filtered) {
  filtered[0] = kSubFilter;
  unsigned left = 0;
  for (int x = 0; x < width; ++x) {
    const unsigned sample = row[x];
    filtered[1 + 2 * x] = static_cast<unsigned char>((sample >> 8) - (left >> 8));
    filtered[2 + 2 * x] = static_cast<unsigned char>(sample - left);
    left = sample;
  }
}

// Runs deflate with flush until it has taken all its input and, for a flush, written all its
// output, appending the output to out.
void deflateInto(z_stream& stream, int flush, std::vector<unsigned char>& out) {
  unsigned char chunk[16384];
  do {
    stream.next_out = chunk;
    stream.avail_out = sizeof chunk;
    deflate(&stream, flush);
    out.insert(out.end(), chunk, chunk + (sizeof chunk - stream.avail_out));
  } while (stream.avail_out == 0);
}

// The two bytes that begin a zlib stream: deflate with a 32 KB window, and how hard the level
// tries, as a hint for readers.
std::uint16_t zlibHeader(int level) {
  const unsigned levelHint = level <= 1 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
  const unsigned header = 0x7800 | (levelHint << 6);
  return static_cast<std::uint16_t>(header + 31 - header % 31);  // a multiple of 31
}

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

const png_byte kIdat[5] = "IDAT";
const png_byte kIend[5] = "IEND";

// libpng reports its errors by a long jump back here. Only trivially destructible objects live
// in this function, so the jump skips no destructor.
bool writeChunks(std::FILE* file, int width, int height,
                 const std::vector<std::span<const unsigned char>>& idatPieces, PngError& error) {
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
  // The compressed picture as one IDAT chunk: at most 16384 x 16384 samples keep it below the
  // 2 GB that a chunk can hold.
  png_uint_32 length = 0;
  for (const std::span<const unsigned char> piece : idatPieces) {
    length += static_cast<png_uint_32>(piece.size());
  }
  png_write_chunk_start(png, kIdat, length);
  for (const std::span<const unsigned char> piece : idatPieces) {
    png_write_chunk_data(png, piece.data(), piece.size());
  }
  png_write_chunk_end(png);
  png_write_chunk(png, kIend, nullptr, 0);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

GreyPng16::GreyPng16(int width, int height, PngCompression compression)
    : width_(width),
      height_(height),
      level_(compression == PngCompression::kFast ? 1 : 6),
      bandRows_(std::max(1, kBandPixels / width)),
      bands_(static_cast<size_t>((height + bandRows_ - 1) / bandRows_)) {}

void GreyPng16::compressBand(int band, const std::uint16_t* rows) {
  struct Deflater {
    z_stream stream{};
    // Raw deflate data, without zlib's header and checksum: write() joins the bands into one
    // zlib stream.
    explicit Deflater(int level) {
      if (deflateInit2(&stream, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::bad_alloc();
      }
    }
    ~Deflater() { deflateEnd(&stream); }
  } deflater(level_);
  z_stream& stream = deflater.stream;
  Band& target = bands_[static_cast<size_t>(band)];
  const int count = rowsIn(band);
  std::vector<unsigned char> filtered(1 + 2 * static_cast<size_t>(width_));
  for (int y = 0; y < count; ++y) {
    filterRow(rows + static_cast<size_t>(y) * static_cast<size_t>(width_), width_, filtered.data());
    target.adler = adler32(target.adler, filtered.data(), static_cast<uInt>(filtered.size()));
    stream.next_in = filtered.data();
    stream.avail_in = static_cast<uInt>(filtered.size());
    deflateInto(stream, Z_NO_FLUSH, target.deflated);
  }
  // A sync flush ends the band on a byte boundary without ending the deflate data, so the next
  // band's data follows it as if one stream had compressed both.
  deflateInto(stream, band + 1 == bands() ? Z_FINISH : Z_SYNC_FLUSH, target.deflated);
}

std::string GreyPng16::write(std::FILE* file) const {
  // The zlib stream around the bands' deflate data: its header, then the checksum of all
  // filtered rows, high byte first.
  const std::uint16_t header = zlibHeader(level_);
  std::uint32_t adler = bands_[0].adler;
  for (size_t b = 1; b < bands_.size(); ++b) {
    const auto filteredLength =
        static_cast<z_off_t>(rowsIn(static_cast<int>(b))) * (1 + 2 * static_cast<z_off_t>(width_));
    adler = static_cast<std::uint32_t>(adler32_combine(adler, bands_[b].adler, filteredLength));
  }
  const unsigned char start[2] = {static_cast<unsigned char>(header >> 8),
                                  static_cast<unsigned char>(header)};
  const unsigned char checksum[4] = {
      static_cast<unsigned char>(adler >> 24), static_cast<unsigned char>(adler >> 16),
      static_cast<unsigned char>(adler >> 8), static_cast<unsigned char>(adler)};
  std::vector<std::span<const unsigned char>> pieces = {start};
  for (const Band& band : bands_) {
    pieces.emplace_back(band.deflated);
  }
  pieces.emplace_back(checksum);
  PngError error;
  return writeChunks(file, width_, height_, pieces, error) ? "" : error.text;
}
