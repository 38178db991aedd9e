// Line ends of a luminaire file's text. Both formats end their lines in CR LF; a file that went
// through version control or a Unix editor often ends them in LF alone (or, from old Macs, CR
// alone), and is then read as its CR LF copy would be.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

enum class LineEnd {
  kNone,       // not a line end
  kCrLf,       // CR LF: a line end as the formats want it
  kAlone,      // LF alone, or CR alone
  kUndecided,  // a CR that ends the text: what comes after it decides
};

// The line end that starts at text[at], which is inside the text.
inline LineEnd lineEndAt(std::string_view text, std::size_t at) {
  if (text[at] == '\n') {
    return LineEnd::kAlone;
  }
  if (text[at] != '\r') {
    return LineEnd::kNone;
  }
  if (at + 1 == text.size()) {
    return LineEnd::kUndecided;
  }
  return text[at + 1] == '\n' ? LineEnd::kCrLf : LineEnd::kAlone;
}

// Its length in bytes.
inline std::size_t lengthOf(LineEnd lineEnd) {
  return lineEnd == LineEnd::kCrLf ? 2 : lineEnd == LineEnd::kNone ? 0 : 1;
}

// The text with every LF and every CR made CR LF, when it holds no CR LF but a line end; none
// when it is to be read as it is. A text with at least one CR LF is read as it is: its lone line
// ends may be data, and guessing which would change how such files read.
std::optional<std::string> withCrLfLineEnds(std::string_view text);
