// Text to number, as the readers convert the pieces they cut.
#pragma once

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "photometry/real.h"

// The decimal number that text spells. Blanks (space, tab, CR, LF) around it are ignored, a
// leading "+" is allowed and a comma may stand for the decimal point. None for text that is not
// one whole number, and for a number that is not finite in Real (1e999, nan, inf).
std::optional<Real> parseReal(std::string_view text);

// The number that text spells, read as parseReal reads it but not yet narrowed to Real; NaN when
// the text is no finite number. A reader that keeps many numbers before it knows what each is for
// keeps these: parseReal's number is realOf this one, and toInt32 gives n exactly when it is n.
double parseDouble(std::string_view text);

// parseReal's number from parseDouble's: none for NaN and for a number too large for Real. Inline,
// since a reader calls it for every value.
inline std::optional<Real> realOf(double number) {
  if (!(std::fabs(number) <= std::numeric_limits<Real>::max())) {  // NaN fails it too
    return std::nullopt;
  }
  return static_cast<Real>(number);
}

// Where the number in [first, last) starts: after a leading "+", unless a "-" follows it ("+-1"
// is no number), which gives null.
inline const char* afterPlus(const char* first, const char* last) {
  if (first != last && *first == '+') {
    ++first;
    if (first != last && *first == '-') {
      return nullptr;
    }
  }
  return first;
}

// The number that [first, last) starts with, read as parseReal reads a whole text that has no
// blanks around it and no comma: where the number ends, with value set, or null when no number
// starts there or it is not finite in Real. Inline, since a reader calls it for every value.
inline const char* readLeadingReal(const char* first, const char* last, Real& value) {
  first = afterPlus(first, last);
  if (first == nullptr) {
    return nullptr;
  }
  double number = 0;
  const auto [end, error] = std::from_chars(first, last, number);
  const std::optional<Real> real = realOf(number);  // none when not finite or too large
  if (error != std::errc() || !real) {
    return nullptr;
  }
  value = *real;
  return end;
}

// parseReal's number, 0 where there is none.
inline Real toReal(std::string_view text) {
  return parseReal(text).value_or(0);
}

// The 32-bit integer that text spells, read as toReal reads it; a whole number may be written
// with a zero fraction ("90.0"). A fraction, a value outside the 32-bit range and text that is
// not a number give 0.
Int32 toInt32(std::string_view text);
