// orvane crlf: a copy of a file with every line ended by CR LF, the line end that luminaire files
// need and that files from many sources lack.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "commands.h"

namespace {

struct CloseStream {
  void operator()(std::FILE* stream) const { std::fclose(stream); }
};

// Every LF or CR alone becomes CR LF; a CR LF stays as it is.
std::string withCrLf(const std::string& text) {
  std::string converted;
  converted.reserve(text.size() + text.size() / 16);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      continue;  // its LF follows
    }
    converted += c == '\r' || c == '\n' ? std::string_view("\r\n") : std::string_view(&c, 1);
  }
  return converted;
}

}  // namespace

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
  const std::unique_ptr<std::FILE, CloseStream> file(std::fopen(input.c_str(), "rb"));
  std::string text;
  char buffer[65536];
  for (size_t length = 0;
       file && (length = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) {
    text.append(buffer, length);
  }
  if (!file || std::ferror(file.get())) {
    printError(input + ": cannot read: " + std::strerror(errno));
    return 1;
  }
  const std::string converted = withCrLf(text);
  const std::string error = output.write([&](std::FILE* stream) -> std::string {
    if (std::fwrite(converted.data(), 1, converted.size(), stream) != converted.size()) {
      return std::strerror(errno);
    }
    return "";
  });
  if (!error.empty()) {
    printError(error);
    return 1;
  }
  return 0;
}
