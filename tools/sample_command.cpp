// orvane sample: grey values at texture coordinates read from standard input.
#include <stdio.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "subcommand.h"

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

// The next blank-separated field of line, or nothing at the line's end.
std::optional<std::string_view> nextField(std::string_view& line) {
  while (!line.empty() && isBlank(line.front())) {
    line.remove_prefix(1);
  }
  if (line.empty()) {
    return std::nullopt;
  }
  size_t length = 0;
  while (length < line.size() && !isBlank(line[length])) {
    ++length;
  }
  std::string_view field = line.substr(0, length);
  line.remove_prefix(length);
  return field;
}

std::optional<double> finiteNumber(std::optional<std::string_view> field) {
  if (!field) {
    return std::nullopt;
  }
  double value = 0;
  const char* end = field->data() + field->size();
  auto [stop, error] = std::from_chars(field->data(), end, value);
  if (error != std::errc() || stop != end || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// The lines of standard input, read into one buffer that grows as needed.
class InputLines {
 public:
  InputLines() = default;
  ~InputLines() { std::free(buffer_); }
  InputLines(const InputLines&) = delete;
  InputLines& operator=(const InputLines&) = delete;

  // The next line without its line end; nothing at the end of the input or when reading failed
  // (a line too long for the memory left, say), which error() then tells.
  std::optional<std::string_view> next() {
    errno = 0;
    const ssize_t length = getline(&buffer_, &capacity_, stdin);
    if (length < 0) {
      if (!std::feof(stdin) || std::ferror(stdin)) {
        error_ = errno != 0 ? errno : EIO;
      }
      return std::nullopt;
    }
    std::string_view line(buffer_, static_cast<size_t>(length));
    if (line.ends_with('\n')) {
      line.remove_suffix(1);
    }
    return line;
  }

  int error() const { return error_; }

 private:
  int error_ = 0;
  char* buffer_ = nullptr;
  size_t capacity_ = 0;
};

int runSample(PluginSession& session, const CommandLine& commandLine) {
  return session.renderFile(commandLine.file(), [](const ShaderNode& node) {
    bool allRead = true;
    InputLines lines;
    // A failed write ends the work: nothing more would arrive.
    long number = 1;
    for (std::optional<std::string_view> line; !std::ferror(stdout) && (line = lines.next());
         ++number) {
      std::string_view rest = *line;
      const std::optional<double> u = finiteNumber(nextField(rest));
      const std::optional<double> v = finiteNumber(nextField(rest));
      if (!u || !v || nextField(rest)) {
        std::fflush(stdout);
        printError("line " + std::to_string(number) + ": expected two numbers \"U V\"");
        allRead = false;
        continue;
      }
      std::printf("%.17g\n", node.grey(*u, *v));
    }
    if (lines.error() != 0) {
      std::fflush(stdout);
      printError("standard input: line " + std::to_string(number) +
                 ": cannot read: " + std::strerror(lines.error()));
      return 1;
    }
    return allRead ? 0 : 1;
  });
}

}  // namespace

extern const Subcommand kSampleCommand = {
    .name = "sample",
    .usage = "FILE < LINES_OF_U_V",
    .summary = "the grey value of each \"U V\" line of standard input",
    .help =
        "Loads the file as a render does and reads texture coordinates from standard input, one\n"
        "line \"U V\" each (u around the vertical axis, 0 to 1 for 0 to 360 degrees; v = 1 at the\n"
        "first vertical angle, v = 0 at the last). Prints each sample's grey value with 17\n"
        "significant digits, one a line. A line that is not two numbers is reported with its "
        "number\n"
        "on standard error, and the command then exits with 1.\n",
    .addOptions = addFile,
    .run = withPlugin<runSample>,
};
