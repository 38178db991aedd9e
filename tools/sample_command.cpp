// orvane sample: grey values at texture coordinates read from standard input.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "commands.h"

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

}  // namespace

int runSample(PluginSession& session, const CommandLine& commandLine) {
  const std::string error = session.loadForRender(commandLine.operand);
  if (!error.empty()) {
    session.node().freeRender();
    printError(commandLine.operand + ": " + error);
    return 1;
  }
  std::ios::sync_with_stdio(false);  // only standard input goes through a C++ stream
  const ShaderNode& node = session.node();
  bool allRead = true;
  std::string line;
  for (long number = 1; std::getline(std::cin, line); ++number) {
    std::string_view rest = line;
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
  session.node().freeRender();
  if (const std::string note = session.status(); !note.empty()) {
    printError(commandLine.operand + ": " + note);
  }
  return allRead ? 0 : 1;
}
