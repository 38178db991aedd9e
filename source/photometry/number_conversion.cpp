#include "photometry/number_conversion.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace number_detail {

// The number is read again from a copy whose first comma is a point; a number of more than 64
// characters is no number, so that the copy stays on the stack.
const char* readWithComma(const char* first, const char* last, double& value) {
  constexpr std::ptrdiff_t kLongest = 64;
  std::array<char, kLongest + 1> swapped;
  const std::size_t length =
      static_cast<std::size_t>(std::min<std::ptrdiff_t>(last - first, std::ssize(swapped)));
  const char* comma = static_cast<const char*>(std::memchr(first, ',', length));
  if (comma == nullptr) {
    return nullptr;
  }
  std::memcpy(swapped.data(), first, length);
  swapped[static_cast<std::size_t>(comma - first)] = '.';
  const auto [end, error] = std::from_chars(swapped.data(), swapped.data() + length, value);
  const std::ptrdiff_t read = end - swapped.data();
  if (error != std::errc() || read > kLongest) {
    return nullptr;
  }
  return first + read;
}

}  // namespace number_detail

template <ReadableNumber Number>
std::optional<Number> numberOf(std::string_view text, NumberFormat format) {
  if (text.empty()) {  // also a text without characters, whose data may be null
    return std::nullopt;
  }
  Number value{};
  const char* last = text.data() + text.size();
  if (readNumber(text.data(), last, value, format) != last) {
    return std::nullopt;
  }
  return value;
}

template std::optional<double> numberOf(std::string_view, NumberFormat);
template std::optional<float> numberOf(std::string_view, NumberFormat);
template std::optional<Int32> numberOf(std::string_view, NumberFormat);
