// Text to number: the one way the readers convert the numbers of a file.
#pragma once

#include <charconv>
#include <cmath>
#include <concepts>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>

#include "photometry/real.h"

// The leniencies of a read, each off by default: a plain read is std::from_chars's decimal number.
struct NumberFormat {
  // A leading "+" is passed over; "+-1" is no number.
  bool plusSign = false;
  // A comma may stand for the decimal point, in a number of at most 64 characters.
  bool decimalComma = false;
  // Blanks (space, tab, CR, LF) before and after the number are passed over.
  bool blanksAround = false;
};

// How the files' numbers read where the text is one field or one line: "+5", "0,5" and " 5 ".
inline constexpr NumberFormat kFileNumber{
    .plusSign = true, .decimalComma = true, .blanksAround = true};

// What a reader keeps for text that is no number where it tells that apart from 0.
inline constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();

// The number types a read gives. A real number is read as a double and then narrowed, so that
// a float build holds the double's nearest float.
template <typename Number>
concept ReadableNumber =
    std::same_as<Number, double> || std::same_as<Number, float> || std::same_as<Number, Int32>;

namespace number_detail {

constexpr bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The read of a number written with a decimal comma, kept out of line: files rarely need it.
const char* readWithComma(const char* first, const char* last, double& value);

}  // namespace number_detail

// Whether a double is a value of Number: finite and within float's range, or a whole number in
// Int32's range.
template <ReadableNumber Number>
inline bool fitsIn(double number) {
  if constexpr (std::same_as<Number, Int32>) {
    return number == std::trunc(number) && number >= std::numeric_limits<Int32>::min() &&
           number <= std::numeric_limits<Int32>::max();
  } else {
    return std::fabs(number) <= std::numeric_limits<Number>::max();  // NaN fails it too
  }
}

// Reads the number that [first, last) starts with, as std::from_chars does with the leniencies
// that format allows. Gives where the number (and with blanksAround the blanks after it) ends, or
// null when no number starts there, when it is not finite or not a value of Number (a fraction or
// a value out of range for Int32); value is set only on success. Inline, since the readers call
// it for every value.
template <ReadableNumber Number>
inline const char* readNumber(const char* first, const char* last, Number& value,
                              NumberFormat format = {}) {
  if (format.blanksAround) {
    while (first != last && number_detail::isBlank(*first)) {
      ++first;
    }
  }
  if (format.plusSign && first != last && *first == '+') {
    ++first;
    if (first != last && *first == '-') {
      return nullptr;
    }
  }
  if (first == last) {
    return nullptr;
  }
  double number = 0;
  auto [end, error] = std::from_chars(first, last, number);
  if (format.decimalComma && (error != std::errc() || (end != last && *end == ','))) {
    end = number_detail::readWithComma(first, last, number);
    error = end == nullptr ? std::errc::invalid_argument : std::errc();
  }
  if (error != std::errc() || !fitsIn<Number>(number)) {
    return nullptr;
  }
  if (format.blanksAround) {
    while (end != last && number_detail::isBlank(*end)) {
      ++end;
    }
  }
  value = static_cast<Number>(number);
  return end;
}

// The number that the whole text spells, read as format allows; none when the text is anything
// else. Out of line: a reader's hot loop calls it only on its slow way.
template <ReadableNumber Number>
std::optional<Number> numberOf(std::string_view text, NumberFormat format = {});

extern template std::optional<double> numberOf(std::string_view, NumberFormat);
extern template std::optional<float> numberOf(std::string_view, NumberFormat);
extern template std::optional<Int32> numberOf(std::string_view, NumberFormat);
