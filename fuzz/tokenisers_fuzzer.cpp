// The tokenisers and number conversions on any text, separator, replacement, limit and counts,
// with the properties each must keep.
//
// Input: three header bytes, then up to three fields separated by zero bytes (a zero byte never
// reaches the tokenisers from a file): the text, the separator (also the text to look for) and
// the replacement. A missing field is chosen from the program's own by a header byte.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/reference_tokenisers.h"
#include "fuzz_check.h"
#include "photometry/number_conversion.h"

namespace {

constexpr Int32 kMin = std::numeric_limits<Int32>::min();
constexpr Int32 kMax = std::numeric_limits<Int32>::max();

// A count or limit: mostly small, sometimes at the edges of the 32-bit range.
Int32 countFrom(std::uint8_t byte) {
  constexpr Int32 kEdges[] = {kMin, kMin + 1, -1, 0, 1 << 20, 1 << 30, kMax - 1, kMax};
  return byte < 248 ? Int32{byte} - 8 : kEdges[byte - 248];
}

// The replacement as the program's callers rely on it: delete and insert at the found position,
// and search on from the inserted text. Quadratic, so used on short texts only.
std::string stepwiseReplace(std::string text, std::string_view search,
                            std::string_view replacement) {
  std::size_t pos = 0;
  while ((pos = text.find(search, pos)) != std::string::npos) {
    text.replace(pos, search.size(), replacement);
  }
  return text;
}

bool isBlank(std::string_view text) {
  return text.find_first_not_of(" \r\n") == std::string_view::npos;
}

void checkStrReplace(const String& text, const String& search, const String& replacement) {
  const String result = strReplace(text, search, replacement);
  if (search.IsEmpty()) {
    fuzzCheck(result == text, "an empty search text changes nothing");
    return;
  }
  // A replacement that holds the search text would make the step-by-step loop endless.
  if (replacement.View().find(search.View()) == std::string_view::npos && text.GetLength() <= 256) {
    fuzzCheck(result.Std() == stepwiseReplace(text.Std(), search.View(), replacement.View()),
              "strReplace replaces step by step");
  }
}

void checkTrimTest(const String& text) {
  fuzzCheck(trimTest(text) == strReplace(strReplace(strReplace(text, " ", ""), "\r", ""), "\n", ""),
            "trimTest removes spaces, CR and LF");
}

void checkNumbers(const String& text) {
  const Real real = numberOf<Real>(text.View(), kFileNumber).value_or(0);
  const Int32 integer = numberOf<Int32>(text.View(), kFileNumber).value_or(0);
  fuzzCheck(std::isfinite(real), "a real number read is finite");
  if (integer != 0) {
    fuzzCheck(real == static_cast<Real>(integer), "an integer reads as the same real number");
  }
}

// Every piece is a part of text, in order, without a separator inside it, except the last piece
// when the limit stopped the cutting.
void checkPiecesInOrder(std::string_view text, const std::vector<String>& pieces,
                        std::string_view separator, bool lastMayHoldSeparator) {
  std::size_t pos = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const std::string_view piece = pieces[i].View();
    const std::size_t found = text.find(piece, pos);
    fuzzCheck(found != std::string_view::npos, "pieces are parts of the text, in order");
    pos = found + piece.size();
    if (!separator.empty() && !(lastMayHoldSeparator && i + 1 == pieces.size())) {
      fuzzCheck(piece.find(separator) == std::string_view::npos, "a piece holds no separator");
    }
  }
}

void checkSplitString(const String& text, const String& separator, Int32 limit) {
  std::vector<String> pieces{String("left over")};
  SplitString(text, pieces, separator, limit);
  if (text.IsEmpty()) {
    fuzzCheck(pieces.empty(), "an empty text gives no piece");
  }
  fuzzCheck(std::none_of(pieces.begin(), pieces.end(), [](const String& p) { return p.IsEmpty(); }),
            "SplitString drops empty pieces");
  if (limit > 0) {
    fuzzCheck(pieces.size() <= static_cast<std::size_t>(limit) + 1, "at most limit cuts");
  }
  checkPiecesInOrder(text.View(), pieces, separator.View(), limit > 0);
  for (const String& piece : pieces) {
    checkNumbers(piece);
  }
}

void checkSplitEulumdatString(const String& text, const String& separator) {
  std::vector<String> lines{String("left over")};
  splitEulumdatString(text, lines, separator);
  if (text.IsEmpty()) {
    fuzzCheck(lines.empty(), "an empty text gives no line");
    return;
  }
  checkPiecesInOrder(text.View(), lines, separator.View(), false);
  constexpr std::size_t kFixedLines = 43;
  std::string joined;
  for (std::size_t i = 0; i < std::min(lines.size(), kFixedLines); ++i) {
    joined += (i == 0 ? "" : separator.Std()) + lines[i].Std();
  }
  if (lines.size() < kFixedLines) {
    fuzzCheck(joined == text.Std(), "a short text keeps every line, blank ones too");
    return;
  }
  fuzzCheck(text.View().substr(0, joined.size()) == joined, "the first 43 lines stay in place");
  fuzzCheck(std::none_of(lines.begin() + kFixedLines, lines.end(),
                         [](const String& line) { return isBlank(line.View()); }),
            "blank lines from position 43 on are dropped");
}

void checkSplitIesStringToReal(const String& text, const String& separator, Int32 firstCount,
                               Int32 secondCount) {
  constexpr Real kHeld = 7.5;  // the second list is appended to, never emptied
  std::vector<Real> first{1, 2};
  std::vector<Real> second{kHeld};
  const Int32 result =
      splitIesStringToReal(text, first, second, separator, firstCount, secondCount);
  fuzzCheck(result == (text.IsEmpty() ? 0 : 1), "0 exactly for an empty text");
  fuzzCheck(!second.empty() && second.front() == kHeld, "the second list keeps what it held");

  // Pieces that a separator ends, neither empty nor a single blank.
  std::size_t accepted = 0;
  const std::string_view input = text.View();
  const std::string_view cutAt = separator.View();
  if (!cutAt.empty()) {
    for (std::size_t start = 0, found; (found = input.find(cutAt, start)) != input.npos;
         start = found + cutAt.size()) {
      const std::string_view piece = input.substr(start, found - start);
      accepted += !piece.empty() && piece != " ";
    }
  }
  const std::size_t intoFirst = std::min<std::size_t>(accepted, std::max(firstCount, 0));
  const std::size_t intoSecond =
      std::min<std::size_t>(accepted - intoFirst, std::max(secondCount, 0));
  fuzzCheck(first.size() == intoFirst, "the first list takes the first count of numbers");
  fuzzCheck(second.size() == 1 + intoSecond, "the second list takes the next ones");
  fuzzCheck(std::all_of(first.begin(), first.end(), [](Real x) { return std::isfinite(x); }) &&
                std::all_of(second.begin(), second.end(), [](Real x) { return std::isfinite(x); }),
            "every number is finite");
}

// The IES reader's numbers, read straight from the text, are its pieces converted one by one.
void checkNumbersInPlace(const String& text) {
  static constexpr CharacterSet kSeparators(" \t\r\n,");
  TextPieces numbers(text.View(), kSeparators);
  TextPieces pieces(text.View(), kSeparators);
  Real value = 0;
  bool isNumber = false;
  std::string_view piece;
  while (numbers.nextNumber(value, isNumber)) {
    fuzzCheck(pieces.nextFilled(piece), "as many numbers as pieces");
    const std::optional<Real> converted = numberOf<Real>(piece, kFileNumber);
    fuzzCheck(isNumber == converted.has_value() && value == converted.value_or(0),
              "a number read in place is its piece converted");
  }
  fuzzCheck(!pieces.nextFilled(piece), "as many pieces as numbers");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint8_t header[3] = {};
  const std::size_t headerSize = std::min(size, sizeof header);
  std::copy(data, data + headerSize, header);
  std::string_view rest(reinterpret_cast<const char*>(data) + headerSize, size - headerSize);

  // The separator and the replacement are kept short: a long replacement that ends in the
  // start of the search text legitimately grows the text by its length for every character.
  constexpr std::size_t kFieldLength = 4;
  std::vector<std::string_view> fields;
  while (fields.size() < 2) {
    const std::size_t end = rest.find('\0');
    if (end == std::string_view::npos) {
      break;
    }
    fields.push_back(rest.substr(0, end));
    rest.remove_prefix(end + 1);
  }
  fields.push_back(rest);
  const String text(fields[0]);
  constexpr const char* kSeparators[] = {" ", "\r\n", "\r", "\n", "\t"};
  constexpr const char* kReplacements[] = {"", " "};
  const String separator = fields.size() > 1
                               ? String(fields[1].substr(0, kFieldLength))
                               : String(kSeparators[header[0] % std::size(kSeparators)]);
  const String replacement = fields.size() > 2
                                 ? String(fields[2].substr(0, kFieldLength))
                                 : String(kReplacements[header[1] % std::size(kReplacements)]);

  checkStrReplace(text, separator, replacement);
  checkTrimTest(text);
  checkSplitString(text, separator, countFrom(header[2]));
  checkSplitEulumdatString(text, separator);
  checkSplitIesStringToReal(text, separator, countFrom(header[1]), countFrom(header[2]));
  checkNumbersInPlace(text);
  return 0;
}
