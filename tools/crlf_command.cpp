// orvane crlf: a copy of a file with every line ended by CR LF, the line end that luminaire files
// need and that files from many sources lack. The file is streamed in blocks, so that its size
// does not matter to the command's memory.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "photometry/line_ends.h"
#include "render_to_output.h"
#include "subcommand.h"

namespace {

constexpr size_t kBlock = size_t{1} << 20;

// Converts block after block: every LF or CR alone becomes CR LF, a CR LF stays as it is. A CR
// that ends a block waits for the next block's first byte to tell which it is.
class CrLfConversion {
 public:
  // The conversion of the next block, into converted (which holds at least twice its size).
  size_t convert(const char* block, size_t size, char* converted) {
    const char* in = block;
    const char* const end = block + size;
    char* out = converted;
    if (crPending_ && in < end) {
      crPending_ = false;
      out = lineEnd(out);
      in += *in == '\n' ? 1 : 0;
    }
    // The next CR and LF, each searched for once with memchr and kept until passed.
    const char* nextCr = find(in, end, '\r');
    const char* nextLf = find(in, end, '\n');
    while (in < end) {
      if (nextCr < in) {
        nextCr = find(in, end, '\r');
      }
      if (nextLf < in) {
        nextLf = find(in, end, '\n');
      }
      const char* const stop = std::min(nextCr, nextLf);
      std::memcpy(out, in, static_cast<size_t>(stop - in));
      out += stop - in;
      in = stop;
      if (in == end) {
        break;
      }
      const LineEnd found = lineEndAt(std::string_view(in, static_cast<size_t>(end - in)), 0);
      if (found == LineEnd::kUndecided) {
        crPending_ = true;
        break;
      }
      out = lineEnd(out);
      in += lengthOf(found);
    }
    return static_cast<size_t>(out - converted);
  }

  // What ends the copy: the line end of a CR that ended the last block.
  size_t finish(char* converted) {
    const bool pending = crPending_;
    crPending_ = false;
    return pending ? static_cast<size_t>(lineEnd(converted) - converted) : 0;
  }

 private:
  static const char* find(const char* from, const char* end, char c) {
    const void* found = std::memchr(from, c, static_cast<size_t>(end - from));
    return found != nullptr ? static_cast<const char*>(found) : end;
  }
  static char* lineEnd(char* out) {
    *out++ = '\r';
    *out++ = '\n';
    return out;
  }

  bool crPending_ = false;
};

// Reads up to size bytes, more than one read when a read returns less; 0 at the end, -1 on an
// error.
ssize_t readBlock(int fd, char* buffer, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t got = read(fd, buffer + done, size - done);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      return -1;
    }
    if (got == 0) {
      break;
    }
    done += static_cast<size_t>(got);
  }
  return static_cast<ssize_t>(done);
}

int runCrlf(const CommandLine& commandLine) {
  const std::string& input = commandLine.file();
  const OutputFile output(commandLine.output);
  if (!output.error().empty()) {
    printError(output.error());
    return 1;
  }
  if (refuseInput(output, commandLine.output, input)) {
    return 2;
  }
  const int fd = open(input.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    printError(input + ": " + (errno == ENOENT ? "no such file" : std::strerror(errno)));
    return 1;
  }
  posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  std::vector<char> block(kBlock);
  std::vector<char> converted(2 * kBlock);
  std::string readError;
  const std::string error = output.write([&](std::FILE* stream) -> std::string {
    CrLfConversion conversion;
    for (;;) {
      const ssize_t length = readBlock(fd, block.data(), block.size());
      if (length < 0) {
        readError = input + ": cannot read: " + std::strerror(errno);
        return readError;
      }
      const size_t size = length > 0 ? conversion.convert(block.data(), length, converted.data())
                                     : conversion.finish(converted.data());
      if (std::fwrite(converted.data(), 1, size, stream) != size) {
        return std::strerror(errno);
      }
      if (length == 0) {
        return "";
      }
    }
  });
  close(fd);
  if (!error.empty()) {
    printError(readError.empty() ? error : readError);
    return 1;
  }
  return 0;
}

}  // namespace

extern const Subcommand kCrlfCommand = {
    .name = "crlf",
    .usage = "FILE -o OUT",
    .summary = "writes a copy of FILE whose lines end in CR LF",
    .help =
        "Writes a copy of the file with every line ended by CR LF, as luminaire files must "
        "be:\n"
        "lines that end in LF or CR alone get CR LF, the rest is copied byte for byte.\n",
    .addOptions =
        [](CLI::App& app, CommandLine& line) {
          addFile(app, line);
          addOutput(app, line, {});
        },
    .run = runCrlf,
};
