#include "photometry/number_conversion.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && isBlank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

// The number text spells as a double; false unless the whole text is one finite number.
bool parseNumber(std::string_view text, double& value) {
  text = trimBlanks(text);
  if (text.empty()) {  // also a text without characters, whose data may be null
    return false;
  }
  const char* last = text.data() + text.size();
  const char* first = afterPlus(text.data(), last);
  if (first == nullptr || first == last) {
    return false;
  }
  text = std::string_view(first, static_cast<std::size_t>(last - first));
  // A number with a decimal point reads at once; std::from_chars stops at a comma, so only then
  // is the text looked through for one.
  if (const auto [end, error] = std::from_chars(first, last, value);
      error == std::errc() && end == last) {
    return std::isfinite(value);
  }
  // Numbers in luminaire files are short; a longer run is copied only to swap a decimal comma.
  std::array<char, 64> swapped;
  const char* comma = static_cast<const char*>(std::memchr(first, ',', text.size()));
  if (comma == nullptr || text.size() > swapped.size()) {
    return false;
  }
  std::memcpy(swapped.data(), first, text.size());
  swapped[static_cast<std::size_t>(comma - first)] = '.';
  last = swapped.data() + text.size();
  const auto [end, error] = std::from_chars(swapped.data(), last, value);
  return error == std::errc() && end == last && std::isfinite(value);
}

}  // namespace

double parseDouble(std::string_view text) {
  double value = 0;
  return parseNumber(text, value) ? value : std::numeric_limits<double>::quiet_NaN();
}

std::optional<Real> parseReal(std::string_view text) {
  return realOf(parseDouble(text));
}

Int32 toInt32(std::string_view text) {
  double value = 0;
  if (!parseNumber(text, value) || value != std::trunc(value) ||
      value < std::numeric_limits<Int32>::min() || value > std::numeric_limits<Int32>::max()) {
    return 0;
  }
  return static_cast<Int32>(value);
}
