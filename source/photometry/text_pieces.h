// Cutting file text into lines, fields and numbers, without copying any. Every function costs
// time linear in its text.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "photometry/number_conversion.h"

// All that a blank EULUMDAT line holds; a plain comparison, as it is asked for every character.
constexpr bool isLineBlank(char c) {
  return c == ' ' || c == '\r' || c == '\n';
}

// A set of characters, each of which cuts a text on its own.
class CharacterSet {
 public:
  constexpr explicit CharacterSet(std::string_view characters) {
    for (const char c : characters) {
      holds_[static_cast<unsigned char>(c)] = true;
    }
  }
  constexpr bool holds(char c) const { return holds_[static_cast<unsigned char>(c)]; }

 private:
  std::array<bool, 256> holds_{};
};

// The pieces of a text between its separators, one after the other, without copying any: either
// every occurrence of one separator text cuts, or every character of a set does. The walk starts
// at a given position; the text (and the set) must outlive it.
class TextPieces {
 public:
  // An empty separator never cuts.
  TextPieces(std::string_view text, std::string_view separator, std::size_t start = 0)
      : text_(text),
        separator_(separator),
        at_(start),
        finished_(text.empty()),
        separatorOutsideNumbers_(!separator.empty() &&
                                 std::string_view("0123456789.eE+-").find(separator.front()) ==
                                     std::string_view::npos) {}
  TextPieces(std::string_view text, const CharacterSet& separators, std::size_t start = 0)
      : text_(text), separators_(&separators), at_(start), finished_(text.empty()) {}

  // The next piece, empty ones included, and whether a separator ends it (the rest of the text
  // after the last separator is a piece too, also when empty); false once the text is used up.
  bool next(std::string_view& piece, bool& cut);

  // The next piece that is not empty; false when none is left.
  bool nextFilled(std::string_view& piece);

  // The next piece that is not empty, read as a number (a leading "+" allowed): value is its
  // number, or 0 with isNumber false when the piece is none. Each piece is read once, straight from
  // the text, so the walk must cut at a set of characters that no number holds (blanks, commas).
  // False when no piece is left.
  bool nextNumber(Real& value, bool& isNumber);

  // Passes over the next piece when a plain readNumber reads all of it, straight from the text,
  // and gives that number; otherwise passes over nothing and gives false. Only a walk
  // cut at a separator text that starts with no character of a finite number takes this way:
  // from_chars stops where such a separator starts, so the piece is found without a search.
  bool passNumber(double& number);

  // Passes over count pieces that are not empty; false when the text ends first.
  bool skip(Int64 count);

  // Where the next piece starts.
  std::size_t position() const { return at_; }
  std::size_t charactersLeft() const { return text_.size() - at_; }

 private:
  // The first separator at or after from and its length; npos when there is none.
  std::size_t findSeparator(std::size_t from, std::size_t& length) const;

  std::string_view text_;
  std::string_view separator_;
  const CharacterSet* separators_ = nullptr;
  std::size_t at_;
  bool finished_;
  bool separatorOutsideNumbers_ = false;
};

inline bool TextPieces::nextNumber(Real& value, bool& isNumber) {
  while (at_ < text_.size() && separators_->holds(text_[at_])) {
    ++at_;
  }
  if (at_ == text_.size()) {
    finished_ = true;
    return false;
  }
  const char* const first = text_.data() + at_;
  const char* const last = text_.data() + text_.size();
  const char* end = readNumber(first, last, value, {.plusSign = true});
  isNumber = end != nullptr && (end == last || separators_->holds(*end));
  if (!isNumber) {
    value = 0;
    std::size_t length = 0;
    at_ = std::min(findSeparator(at_, length), text_.size());
    return true;
  }
  at_ = static_cast<std::size_t>(end - text_.data());
  return true;
}

// The lines of a EULUMDAT text, one after the other, without copying any: the text cut at every
// separator, empty pieces kept, and from position 43 on the blank pieces (only spaces, CR and LF,
// or nothing) left out, so that the first 43 keep their positions.
class EulumdatLines {
 public:
  static constexpr Int64 kFixedLines = 43;

  // text must outlive the walk.
  EulumdatLines(std::string_view text, std::string_view separator) : pieces_(text, separator) {}

  // The next line; false after the last.
  bool next(std::string_view& line);

  // The next line's number as kFileNumber reads it, NaN when it is none; false after the last. A
  // line that is a bare number is read once, straight from the text.
  bool nextNumber(double& number);

 private:
  TextPieces pieces_;
  Int64 position_ = 0;
};
