/*
 * Checks the replacing, trimming, splitting and number reading of luminaire text, and the reading
 * of a file's bytes. Simple functions are held against tables of expected pieces. The readers that
 * take numbers straight from the text are held against a second walk that cuts each piece out and
 * converts it, so the two must agree on odd input as well. Output variables often start with stale
 * content, which shows whether a call replaces what it was given.
 */
#include "files/reference_tokenisers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <optional>

#include "files/file_content.h"
#include "photometry/number_conversion.h"
#include "support/temporary_directory.h"

namespace {

std::vector<std::string> texts(const std::vector<String>& pieces) {
  std::vector<std::string> out;
  for (const String& piece : pieces) {
    out.push_back(piece.Std());
  }
  return out;
}

// The reference: delete and insert at the found position, searching on from the insertion.
std::string stepwiseReplace(std::string text, const std::string& search,
                            const std::string& replacement) {
  // Searching on from the insertion lets new text take part in the next match: "aaaa" with "aa" to
  // "a" shrinks to "aaa", "aa" and then "a", where a single pass would stop at "aa". The search
  // text must not be empty or occur in the replacement, or the loop would not end.
  for (std::size_t pos = text.find(search); pos != std::string::npos;
       pos = text.find(search, pos)) {
    text.replace(pos, search.size(), replacement);
  }
  return text;
}

}  // namespace

TEST(StrReplaceTest, MatchesReplacingStepByStep) {
  struct Case {
    const char* text;
    const char* search;
    const char* replacement;
    const char* expected;
  };
  const Case cases[] = {
      {"a  b c", " ", "", "abc"},
      {"a    b", "  ", " ", "a b"},
      {"a     b  c ", "  ", " ", "a b c "},
      {"x\r\ny\r\n", "\r", " ", "x \ny \n"},
      {"tab\there", "\t", " ", "tab here"},
      {"none", " ", "", "none"},
      {"", " ", "", ""},
      {"aaaa", "aa", "a", "a"},
      {"abababab", "aba", "ab", "abbabb"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(strReplace(c.text, c.search, c.replacement).Std(), c.expected) << c.text;
    // Holds the reference to the same table, so that a wrong expectation cannot pass for a fault
    // of strReplace alone.
    EXPECT_EQ(stepwiseReplace(c.text, c.search, c.replacement), c.expected) << c.text;
  }
}

TEST(TrimTestTest, RemovesSpacesAndLineBreaksOnly) {
  EXPECT_EQ(trimTest(" 12\r\n").Std(), "12");
  EXPECT_EQ(trimTest("\t").Std(), "\t");
  // Blanks inside the text go too, not just those at the ends.
  EXPECT_EQ(trimTest(" a b ").Std(), "ab");
}

TEST(SplitStringTest, CutsAndDropsEmptyPieces) {
  struct Case {
    const char* text;
    const char* separator;
    Int32 limit;
    std::vector<std::string> pieces;
  };
  // A limit above 0 is the number of pieces cut off before the rest is kept whole: with 1,
  // "x\r\ny\r\nz" gives "x" and "y\r\nz", and with 10 the twelve lines give eleven pieces. A limit
  // of 0 cuts everywhere.
  const Case cases[] = {
      {"a b  c ", " ", 0, {"a", "b", "c"}},
      {"1 2 3", " ", 0, {"1", "2", "3"}},
      {" 1  2 ", " ", 0, {"1", "2"}},
      {"   x", " ", 0, {"x"}},
      {"", " ", 0, {}},
      {"x\r\ny\r\nz", "\r\n", 1, {"x", "y\r\nz"}},
      {"whole", " ", 0, {"whole"}},
      {"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12",
       "\r\n",
       10,
       {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11\r\n12"}},
      {"  \r\n", " ", 0, {"\r\n"}},
  };
  for (const Case& c : cases) {
    // The old entry must be gone afterwards, even for an empty text, which yields no pieces.
    std::vector<String> pieces{"stale"};
    SplitString(c.text, pieces, c.separator, c.limit);
    EXPECT_EQ(texts(pieces), c.pieces) << c.text;
  }
}

TEST(SplitEulumdatStringTest, KeepsTheHeaderPositionsAndDropsLaterBlankLines) {
  std::vector<String> lines;
  splitEulumdatString("a\r\n\r\nb", lines, "\r\n");
  EXPECT_EQ(texts(lines), (std::vector<std::string>{"a", "", "b"}));

  // A lone line feed is not the separator given, so the text stays one line.
  splitEulumdatString("a\nb\nc", lines, "\r\n");
  EXPECT_EQ(texts(lines), (std::vector<std::string>{"a\nb\nc"}));

  // 60 lines ending in CR LF: blank lines at 5 and 50, one of spaces at 55.
  std::string text;
  std::vector<std::string> expected;
  for (int i = 0; i < 60; ++i) {
    const std::string line = (i == 5 || i == 50) ? "" : i == 55 ? "  " : std::to_string(i);
    text += line + "\r\n";
    if (i < 43 || (i != 50 && i != 55)) {
      expected.push_back(line);
    }
  }
  splitEulumdatString(String(text), lines, "\r\n");
  EXPECT_EQ(texts(lines), expected);
}

// Reading a line's number straight from the text must give what converting the cut line gives,
// bit for bit, for bare numbers and for every line that has to take the slow way.
TEST(EulumdatLinesTest, NumbersReadFromTheTextMatchTheCutLines) {
  struct Case {
    const char* text;
    const char* separator;
  };
  // When the separator can be part of a number, reading ahead would go wrong: "2e5e3" cut at "e"
  // is 2, 5 and 3, not 2e5 followed by something else.
  const Case cases[] = {
      {"12.5\r\n-0\r\n1e5\r\n1e\r\n1,5\r\n+3\r\n 7\r\n7 \r\n1e999\r\ninf\r\nnan\r\n", "\r\n"},
      {"4\r\r\n\r\n  \r\n5.\r\n.5\r\n1e-400\r\n3", "\r\n"},
      {"2e5e3", "e"},  // a separator that numbers hold: every line the slow way
      {"2-3-4", "-"},
      {"1\n2\n", ""},
  };
  // Comparing bits tells -0 from 0 and lets equal NaN results match, neither of which == on
  // doubles does.
  const auto bits = [](double number) { return std::bit_cast<std::uint64_t>(number); };
  for (const Case& c : cases) {
    std::vector<std::uint64_t> expected;
    EulumdatLines cut(c.text, c.separator);
    for (std::string_view line; cut.next(line);) {
      // A line that is no number becomes kNotANumber, and nextNumber must give the same bits for
      // it.
      expected.push_back(bits(numberOf<double>(line, kFileNumber).value_or(kNotANumber)));
    }
    std::vector<std::uint64_t> read;
    EulumdatLines direct(c.text, c.separator);
    for (double number = 0; direct.nextNumber(number);) {
      read.push_back(bits(number));
    }
    EXPECT_EQ(read, expected) << c.text;
  }
}

TEST(SplitIesStringToRealTest, DealsNumbersIntoTwoLists) {
  struct Case {
    const char* text;
    Int32 firstCount;
    Int32 secondCount;
    std::vector<Real> first;
    std::vector<Real> second;
    Int32 result;
  };
  // The first list fills before the second, and numbers beyond both counts are left out, as the 5
  // in the first case. A last number with no separator after it is not taken: "1 2 3" gives 1 and
  // 2. A piece that is no number, such as "x", counts as 0. Only the empty text returns 0.
  const Case cases[] = {
      {"1 2 3 4 5 ", 2, 2, {1, 2}, {3, 4}, 1}, {"1 2 3", 5, 0, {1, 2}, {}, 1},
      {"1  2 ", 5, 0, {1, 2}, {}, 1},          {"", 5, 5, {}, {}, 0},
      {"x 2.5 ", 1, 1, {0}, {2.5}, 1},
  };
  for (const Case& c : cases) {
    std::vector<Real> first{9};
    std::vector<Real> second;
    EXPECT_EQ(splitIesStringToReal(c.text, first, second, " ", c.firstCount, c.secondCount),
              c.result)
        << c.text;
    EXPECT_EQ(first, c.first) << c.text;
    EXPECT_EQ(second, c.second) << c.text;
  }
}

// Reading each piece straight from the text gives what cutting it out and converting it gives.
TEST(TextPiecesTest, NumbersReadInPlaceAreThePiecesConverted) {
  constexpr CharacterSet kSeparators(" \t\r\n,");
  const char* const texts[] = {
      "1 2.5\t-3\r\n4e2,5", "  12x5 7 ",   "1e5x 1e 1e+ .5 5.",       "+1 +-1 -+1 + - +.5",
      "nan inf -inf 1e999", "0x10 1,5,,6", "9007199254740993 1e-400", "",
  };
  for (const char* text : texts) {
    std::vector<Real> inPlace;
    // The flags tell a real 0 from the 0 that stands for a piece that is no number.
    std::vector<bool> numbers;
    TextPieces numberWalk(text, kSeparators);
    Real value = 0;
    bool isNumber = false;
    while (numberWalk.nextNumber(value, isNumber)) {
      inPlace.push_back(value);
      numbers.push_back(isNumber);
    }
    std::vector<Real> converted;
    std::vector<bool> convertible;
    TextPieces pieceWalk(text, kSeparators);
    for (std::string_view piece; pieceWalk.nextFilled(piece);) {
      const std::optional<Real> number = numberOf<Real>(piece, kFileNumber);
      converted.push_back(number.value_or(0));
      convertible.push_back(number.has_value());
    }
    // These vectors compare by ==, under which a NaN differs even from itself, so "nan" passes
    // only if it comes out as an ordinary value.
    EXPECT_EQ(inPlace, converted) << text;
    EXPECT_EQ(numbers, convertible) << text;
  }
}

TEST(GetFileContentTest, ReadsTheBytesUpToTheFirstZero) {
  // Must outlive the reads below, as its destructor deletes the files.
  const TemporaryDirectory folder;
  const auto write = [&](const char* name, std::string_view bytes) {
    return Filename(String(folder.write(name, bytes).string()));
  };
  String text("stale");
  getFileContent(write("plain.ies", "a\r\nb\nc\r"), text);
  EXPECT_EQ(text.Std(), "a\r\nb\nc\r");
  // The length is given because a view made from the literal alone would end at the zero, and the
  // file would then never hold the bytes after it.
  getFileContent(write("zero.ies", std::string_view("ab\0cd", 5)), text);
  EXPECT_EQ(text.Std(), "ab");
  // file only builds the name and creates nothing, so the open fails and the earlier "ab" must be
  // cleared.
  getFileContent(Filename(String(folder.file("missing.ies").string())), text);
  EXPECT_EQ(text.Std(), "");
}
