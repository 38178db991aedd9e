// The IES reader, through the loading entry, on small CR LF files.
#include <gtest/gtest.h>

#include <string>

#include "support/load_luminaire.h"
#include "support/luminaire_text.h"

namespace {

Loaded load(std::string_view text) {
  return loadText("lamp.ies", text);
}

std::vector<std::string> texts(const std::vector<String>& list) {
  std::vector<std::string> out;
  for (const String& text : list) {
    out.push_back(text.Std());
  }
  return out;
}

// A file from its TILT line on: vertical angles 0 and 90, one horizontal angle.
const std::string kTwoValues = IesFile{.header = {}, .vertical = {0, 90}, .values = {10, 5}}.text();

const std::vector<std::string> kLampLabels = {"Init. rated lumens", "Candela factor",
                                              "Vertical angles", "Horiz. angles", "Unit"};

// A file of 3 vertical angles 0 to 90 and 2 horizontal angles 0 and 90 whose largest value is
// 200; lampLines replace the TILT line and the lamp line.
std::string quadrantFile(std::initializer_list<std::string_view> lampLines) {
  return crlfLines({"IESNA:LM-63-2002", "[TEST] 42", "[MANUFAC] Orvane"}) + crlfLines(lampLines) +
         crlfLines({"1 1 20", "0 45 90", "0 90", "200 100 50", "160 80 40"});
}

void expectQuadrantRecord(const Loaded& loaded, const std::string& name) {
  EXPECT_EQ(loaded.result, 1) << name << ": " << loaded.status;
  EXPECT_EQ(loaded.status, "") << name;
  std::vector<std::string> labels = {"TEST", "MANUFAC"};
  labels.insert(labels.end(), kLampLabels.begin(), kLampLabels.end());
  EXPECT_EQ(texts(loaded.data.infoLabels), labels) << name;
  EXPECT_EQ(texts(loaded.data.infoValues),
            (std::vector<std::string>{" 42", " Orvane", "1000", "1", "3", "2", "Metres"}))
      << name;
  EXPECT_EQ(loaded.data.fileFormat, kIesFormat) << name;
  EXPECT_EQ(loaded.data.verticalCount, 3) << name;
  EXPECT_EQ(loaded.data.horizontalCount, 2) << name;
  EXPECT_EQ(loaded.data.verticalRange, kLowerHalf) << name;
  EXPECT_EQ(loaded.data.horizontalSymmetry, kQuadrant0To90) << name;
  EXPECT_EQ(loaded.data.values, (std::vector<Real>{1, 0.5, 0.25, Real(0.8), Real(0.4), Real(0.2)}))
      << name;
}

}  // namespace

TEST(IesReaderTest, ReadsTheLampValuesHoweverTheLinesBreakThem) {
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"one line", quadrantFile({"TILT=NONE", "1 1000 1 3 2 1 2 0.1 0.1 0"})},
      {"a leading blank", quadrantFile({"TILT=NONE", " 1 1000 1 3 2 1 2 0.1 0.1 0"})},
      {"tabs", quadrantFile({"TILT=NONE", "1\t1000\t1\t3\t2\t1\t2\t0.1\t0.1\t0"})},
      {"wrapped over two lines", quadrantFile({"TILT=NONE", "1 1000 1 3 2", "1 2 0.1 0.1 0"})},
      {"wrapped over three lines with trailing blanks",
       quadrantFile({"TILT=NONE", "1  1000 1 ", "   3 2 1\t2 ", "0.1 0.1 0   "})},
      {"one value per line",
       quadrantFile({"TILT=NONE", "1", "1000", "1", "3", "2", "1", "2", "0.1", "0.1", "0"})},
      {"commas", quadrantFile({"TILT=NONE", "1,1000,1,3,2,1,2,0.1,0.1,0"})},
      {"commas and blanks", quadrantFile({"TILT=NONE", "1, 1000, 1, 3, 2, 1, 2, 0.1, 0.1, 0"})},
      {"a tilt file name", quadrantFile({"TILT=lamp.tlt", "1 1000 1 3 2 1 2 0.1 0.1 0"})},
      {"included tilt data",
       quadrantFile({"TILT=INCLUDE", "1", "3", "0 45 90", "1 0.9 0.8", "1 1000 1 3 2 1 2 0 0 0"})},
      {"included tilt data over several lines",
       quadrantFile(
           {"TILT= include ", "1 3 0", "45", "90 1", "0.9 0.8 1 1000 1 3", "2 1 2 0 0 0"})},
      {"included tilt data without pairs",
       quadrantFile({"TILT=INCLUDE", "1", "0", "1 1000 1 3 2 1 2 0 0 0"})},
      {"the ballast line on the lamp line",
       std::string(crlfLines({"IESNA:LM-63-2002", "[TEST] 42", "[MANUFAC] Orvane", "TILT=NONE",
                              "1 1000 1 3 2 1 2 0.1 0.1 0 1 1 20", "0 45 90 0 90",
                              "200 100 50 160 80 40"}))},
  };
  for (const Case& c : cases) {
    expectQuadrantRecord(load(c.text), c.name);
  }
}

TEST(IesReaderTest, CommasSeparateTheAnglesAndTheValues) {
  const Loaded loaded = load(crlfLines({"IESNA91", "[TEST] 42", "[MANUFAC] Orvane", "TILT=NONE",
                                        "1,1000,1,3,2,1,2,0.1,0.1,0", "1,1,20", "0,45,90", "0,90",
                                        "200,100,50,", "160,80,40"}));
  expectQuadrantRecord(loaded, "commas");
}

TEST(IesReaderTest, TheTiltLineStartsALine) {
  // Taking the "TILT=" of the keyword value would skip a tilt block that is not there.
  const Loaded loaded = load(IesFile{
      .header = {"IESNA:LM-63-2002", "[LUMINAIRE] TILT=INCLUDE fixture"},
      .vertical = {0, 45, 90},
      .values = {40, 20, 10}}.text());
  ASSERT_EQ(loaded.result, 1) << loaded.status;
  EXPECT_EQ(texts(loaded.data.infoValues),
            (std::vector<std::string>{" TILT=INCLUDE fixture", "1000", "1", "3", "1", "Metres"}));
  EXPECT_EQ(loaded.data.values, (std::vector<Real>{1, 0.5, 0.25, 1, 0.5, 0.25}));
}

TEST(IesReaderTest, KeywordRows) {
  struct Case {
    const char* name;
    std::string header;
    std::vector<std::string> labels;
    std::vector<std::string> values;
  };
  std::string fiftyKeywords;
  std::vector<std::string> fortyNine;
  for (int i = 0; i < 50; ++i) {
    fiftyKeywords += "[K" + std::to_string(i) + "]\r\n";
    if (i < 49) {
      fortyNine.push_back(std::string("K") + std::to_string(i));
    }
  }
  const Case cases[] = {
      {"values as written",
       crlfLines({"[TEST]  7 ", "[EMPTY]", "[GLUED]x"}),
       {"TEST", "EMPTY", "GLUED"},
       {"  7 ", "", "x"}},
      {"brackets inside a value",
       crlfLines({"[LAMP] A [NOTE] b"}),
       {"LAMP", "NOTE"},
       {" A [NOTE] b", " b"}},
      // A label ends on its own line: the "]" of the next line closes nothing here.
      {"an open bracket without its close",
       crlfLines({"[A] x [ y", "[B] z"}),
       {"A", "B"},
       {" x [ y", " z"}},
      {"only the first 49", fiftyKeywords, fortyNine, std::vector<std::string>(49, "")},
      // Each of these rows would otherwise copy the rest of the file.
      {"a label or value of more than 4096 characters",
       crlfLines({std::string("[") + std::string(5000, 'L') + "] " + std::string(5000, 'v')}),
       {std::string(4096, 'L')},
       {std::string(" ") + std::string(4095, 'v')}},
  };
  for (const Case& c : cases) {
    const Loaded loaded = load(c.header + kTwoValues);
    EXPECT_EQ(loaded.result, 1) << c.name << ": " << loaded.status;
    std::vector<std::string> labels = c.labels;
    std::vector<std::string> values = c.values;
    labels.insert(labels.end(), kLampLabels.begin(), kLampLabels.end());
    values.insert(values.end(), {"1000", "1", "2", "1", "Metres"});
    EXPECT_EQ(texts(loaded.data.infoLabels), labels) << c.name;
    EXPECT_EQ(texts(loaded.data.infoValues), values) << c.name;
  }
}

TEST(IesReaderTest, AKeywordWithoutALineBreakRunsToTheEndOfTheText) {
  const Loaded loaded = load(kTwoValues + "[END] of file");
  ASSERT_EQ(loaded.result, 1) << loaded.status;
  EXPECT_EQ(loaded.data.infoLabels.front().Std(), "END");
  EXPECT_EQ(loaded.data.infoValues.front().Std(), " of file");
}

// A type A grid is shaded as if it were type C, and says so in the status field, never on the
// console; a type B grid is converted (type_b_conversion_test).
TEST(IesReaderTest, PhotometricTypeALoadsWithANote) {
  struct Case {
    const char* type;
    const char* status;
  };
  const Case cases[] = {
      {"1", ""},
      {"3", "IES: photometric type A read as type C"},
      {"3.0", "IES: photometric type A read as type C"},
      {"0", ""},
      {"4", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const std::string lamp = std::string("1 1000 1 3 2 ") + c.type + " 2 0.1 0.1 0";
    Loaded loaded = load(quadrantFile({"TILT=NONE", lamp}));
    EXPECT_EQ(loaded.status, c.status);
    EXPECT_TRUE(loaded.console.empty());
    loaded.status.clear();
    expectQuadrantRecord(loaded, c.type);
  }
}

// A piece that is not a number reads as 0; when it stands among the angles or the values, a good
// read says so, unless a photometric type note has more to say. Failures keep their own text.
TEST(IesReaderTest, ValuesThatAreNotNumbersLoadWithANote) {
  constexpr const char* kNote = "IES: a value that is not a number was read as 0";
  struct Case {
    const char* name = "";
    const char* type = "";                         // the photometric type
    std::initializer_list<std::string_view> data;  // the lines after the lamp values
    Int32 result = 0;
    const char* status = "";
    std::vector<Real> values{};
  };
  const std::vector<Real> plain = {1, 0.5, 0.25, Real(0.8), Real(0.4), Real(0.2)};
  const Case cases[] = {
      {.name = "numbers only",
       .type = "1",
       .data = {"1 1 20", "0 45 90", "0 90", "200 100 50", "160 80 40"},
       .result = 1,
       .status = "",
       .values = plain},
      {.name = "a value",
       .type = "1",
       .data = {"1 1 20", "0 45 90", "0 90", "200 100 50", "160 12x5 40"},
       .result = 1,
       .status = kNote,
       .values = {1, 0.5, 0.25, Real(0.8), 0, Real(0.2)}},
      {.name = "values that are not finite",
       .type = "1",
       .data = {"1 1 20", "0 45 90", "0 90", "200 nan 50", "160 80 1e999"},
       .result = 1,
       .status = kNote,
       .values = {1, 0, 0.25, Real(0.8), Real(0.4), 0}},
      {.name = "a vertical angle",
       .type = "1",
       .data = {"1 1 20", "- 45 90", "0 90", "200 100 50", "160 80 40"},
       .result = 1,
       .status = kNote,
       .values = plain},
      {.name = "the ballast line",
       .type = "1",
       .data = {"1 x 20", "0 45 90", "0 90", "200 100 50", "160 80 40"},
       .result = 1,
       .status = "",
       .values = plain},
      {.name = "after the last value",
       .type = "1",
       .data = {"1 1 20", "0 45 90", "0 90", "200 100 50", "160 80 40 end"},
       .result = 1,
       .status = "",
       .values = plain},
      {.name = "with photometric type A",
       .type = "3",
       .data = {"1 1 20", "0 45 90", "0 90", "200 100 50", "160 12x5 40"},
       .result = 1,
       .status = "IES: photometric type A read as type C",
       .values = {1, 0.5, 0.25, Real(0.8), 0, Real(0.2)}},
      {.name = "in a file that fails",
       .type = "1",
       .data = {"1 1 20", "0 45 90", "0 90", "x 0 0", "0 0 0"},
       .result = 0,
       .status = "IES: no value greater than 0.0 found",
       .values = {}},
  };
  for (const Case& c : cases) {
    const std::string lamp = std::string("1 1000 1 3 2 ") + c.type + " 2 0.1 0.1 0";
    const Loaded loaded = load(crlfLines({"TILT=NONE", lamp}) + crlfLines(c.data));
    EXPECT_EQ(loaded.result, c.result) << c.name;
    EXPECT_EQ(loaded.status, c.status) << c.name;
    EXPECT_EQ(loaded.data.values, c.values) << c.name;
  }
}

TEST(IesReaderTest, LampRowsShowTheValuesAsWritten) {
  struct Case {
    const char* units;
    const char* unitRow;
  };
  const Case cases[] = {{"1", "Feet"}, {"2", "Metres"}, {"1.0", "Metres"}, {"01", "Metres"}};
  for (const Case& c : cases) {
    const Loaded loaded =
        load(crlfLines({"TILT=NONE", "2 1000.0 1.50 2.0 1 1 " + std::string(c.units) + " 0 0 0",
                        "1 1 20", "0 90", "0", "10 5"}));
    EXPECT_EQ(loaded.result, 1) << c.units << ": " << loaded.status;
    EXPECT_EQ(texts(loaded.data.infoValues),
              (std::vector<std::string>{"1000.0", "1.50", "2.0", "1", c.unitRow}))
        << c.units;
    EXPECT_EQ(loaded.data.verticalCount, 2) << c.units;
  }
}

TEST(IesReaderTest, AnglesAndValuesAreOneStreamOfNumbers) {
  struct Case {
    const char* name;
    std::string data;
  };
  const Case cases[] = {
      {"more numbers than needed", crlfLines({"1 1 20", "0 45 90", "0", "4 2 1 99 98"})},
      {"no line break at the end", crlfLines({"1 1 20", "0 45 90", "0"}) + "4 2 1"},
      {"every number on its own line",
       crlfLines({"1", "1", "20", "0", "45", "90", "0", "4", "2", "1"})},
      {"blank lines and tabs", crlfLines({"1 1 20", "", "0\t45\t 90", "  ", "0", "4 2 1"})},
  };
  for (const Case& c : cases) {
    const Loaded loaded = load(crlfLines({"TILT=NONE", "1 1000 1 3 1 1 2 0 0 0"}) + c.data);
    EXPECT_EQ(loaded.result, 1) << c.name << ": " << loaded.status;
    EXPECT_EQ(loaded.data.values, (std::vector<Real>{1, 0.5, 0.25, 1, 0.5, 0.25})) << c.name;
  }
}

TEST(IesReaderTest, RangeAndSymmetryFromTheFirstAndLastAngles) {
  struct Case {
    std::string vertical;
    std::string horizontal;
    VerticalRange verticalRange;
    HorizontalSymmetry symmetry;
    Int32 finalHorizontalCount;
  };
  std::string tenDegreesTo350 = "0";
  for (int angle = 10; angle <= 350; angle += 10) {
    tenDegreesTo350 += std::string(" ") + std::to_string(angle);
  }
  const Case cases[] = {
      {"0 90 180", "0 90 180", kFullRange, kHalfCircle0To180, 3},
      {"0 90 180.0", "-90 0 90", kFullRange, kHalfCircle0To180, 3},
      {"0 45 90", "90 180 270", kLowerHalf, kHalfCircle90To270, 3},
      {"90 135 180", "0 45 90", kUpperHalfOnly, kQuadrant0To90, 3},
      {"-90 0 90", "0", kFullRange, kFullCircle, 2},
      {"0 45 90 135 180", "0 90 180 270 360", kFullRange, kFullCircle, 5},
      {"0 90", "0 90 180 270", kLowerHalf, kFullCircle, 5},
      {"0 90", tenDegreesTo350, kLowerHalf, kFullCircle, 37},
  };
  for (const Case& c : cases) {
    const auto count = [](std::string_view angles) {
      return std::count(angles.begin(), angles.end(), ' ') + 1;
    };
    const std::size_t verticalCount = count(c.vertical);
    const std::size_t horizontalCount = count(c.horizontal);
    std::string values;
    for (std::size_t i = 0; i < verticalCount * horizontalCount; ++i) {
      values += std::to_string(i + 1) + " ";
    }
    const std::string name = c.vertical + " / " + c.horizontal;
    const Loaded loaded = load(crlfLines({"TILT=NONE",
                                          "1 1000 1 " + std::to_string(verticalCount) + " " +
                                              std::to_string(horizontalCount) + " 1 2 0 0 0",
                                          "1 1 20", c.vertical, c.horizontal, values}));
    ASSERT_EQ(loaded.result, 1) << name << ": " << loaded.status;
    EXPECT_EQ(loaded.data.verticalRange, c.verticalRange) << name;
    EXPECT_EQ(loaded.data.horizontalSymmetry, c.symmetry) << name;
    EXPECT_EQ(loaded.data.horizontalCount, c.finalHorizontalCount) << name;
    const std::vector<Real>& grid = loaded.data.values;
    ASSERT_EQ(grid.size(), c.finalHorizontalCount * verticalCount) << name;
    EXPECT_EQ(*std::max_element(grid.begin(), grid.end()), Real{1}) << name;
    if (static_cast<std::size_t>(c.finalHorizontalCount) >
        horizontalCount) {  // the added row repeats the first
      EXPECT_TRUE(
          std::equal(grid.begin(), grid.begin() + verticalCount, grid.end() - verticalCount))
          << name;
    }
  }
}

TEST(IesReaderTest, ErrorsAndWhatTheyLeaveInTheRecord) {
  struct Case {
    const char* name = "";
    std::string text;
    const char* status = "";
    std::size_t rows = 0;  // information rows
    Int32 verticalCount = 0;
    Int32 horizontalCount = 0;
    VerticalRange verticalRange = kFullRange;
    HorizontalSymmetry symmetry = kFullCircle;
  };
  const std::string header = crlfLines({"IESNA:LM-63-2002", "[TEST] 1"});
  const auto file = [&](std::string_view lamp, std::string_view vertical,
                        std::string_view horizontal, std::string_view values) {
    return header + crlfLines({"TILT=NONE", lamp, "1 1 20", vertical, horizontal, values});
  };
  const std::string good = file("1 1000 1 3 2 1 2 0 0 0", "0 45 90", "0 90", "3 2 1 3 2 1");
  // Lines that end in LF or CR alone after header lines ending in CR LF: lone line ends are
  // read as CR LF only in a file that holds no CR LF.
  std::string mixedLf = good.substr(header.size());
  std::erase(mixedLf, '\r');
  mixedLf = header + mixedLf;
  std::string mixedCr = good.substr(header.size());
  std::erase(mixedCr, '\n');
  mixedCr = header + mixedCr;
  const char* tooShort = "IES: ies metadata too short";
  const char* badCount = "IES: invalid vertical or horizontal angle count";
  const char* badSize = "IES: invalid angledata size or candela value size";
  const char* notRising = "IES: vertical or horizontal angles not strictly rising";
  const Case cases[] = {
      {.name = "an empty file", .text = "", .status = "IES: TILT not found"},
      {.name = "no TILT line",
       .text = header + crlfLines({"1 1000 1 3 2 1 2 0 0 0"}),
       .status = "IES: TILT not found",
       .rows = 1},
      {.name = "TILT= only inside a keyword",
       .text = crlfLines({"[TEST] TILT=NONE", "1 1000 1 3 2 1 2 0 0 0"}),
       .status = "IES: TILT not found",
       .rows = 1},
      {.name = "TILT= not at the start of its line",
       .text = header + " " + good.substr(header.size()),
       .status = "IES: TILT not found",
       .rows = 1},
      {.name = "lines ending in LF after the header",
       .text = mixedLf,
       .status = tooShort,
       .rows = 1},
      {.name = "lines ending in CR after the header",
       .text = mixedCr,
       .status = tooShort,
       .rows = 1},
      {.name = "six lamp values",
       .text = header + crlfLines({"TILT=NONE", "1 1000 1 3 2 1"}),
       .status = tooShort,
       .rows = 1},
      {.name = "a file ending in its tilt block",
       .text = header + crlfLines({"TILT=INCLUDE", "1 3", "0 45 90", "1 1"}),
       .status = tooShort,
       .rows = 1},
      // 2^31 pairs: the rest of the file is tilt data, not lamp values.
      {.name = "a tilt pair count beyond 32 bits",
       .text = header +
               crlfLines({"TILT=INCLUDE", "1", "2147483648", "0 90", "1 1",
                          "1 1000 1 3 2 1 2 0 0 0", "1 1 20", "0 45 90", "0 90", "3 2 1 3 2 1"}),
       .status = tooShort,
       .rows = 1},
      {.name = "seven lamp values and nothing else",
       .text = header + crlfLines({"TILT=NONE", "1 1000 1 3 2 1 2"}),
       .status = badSize,
       .rows = 6,
       .verticalCount = 3,
       .horizontalCount = 2},
      {.name = "no vertical angles",
       .text = file("1 1000 1 0 2 1 2 0 0 0", "", "0 90", "1 1"),
       .status = badCount,
       .rows = 6,
       .horizontalCount = 2},
      {.name = "no horizontal angles",
       .text = file("1 1000 1 3 0 1 2 0 0 0", "0 45 90", "", ""),
       .status = badCount,
       .rows = 6,
       .verticalCount = 3},
      {.name = "counts whose sum is -3",
       .text = file("1 1000 1 -3 0 1 2 0 0 0", "", "", ""),
       .status = badCount,
       .rows = 6,
       .verticalCount = -3},
      {.name = "a count that is no number",
       .text = file("1 1000 1 abc 2 1 2 0 0 0", "0 45 90", "0 90", "1 1"),
       .status = badCount,
       .rows = 6,
       .horizontalCount = 2},
      {.name = "one value short",
       .text = file("1 1000 1 3 2 1 2 0 0 0", "0 45 90", "0 90", "3 2 1 3 2"),
       .status = badSize,
       .rows = 6,
       .verticalCount = 3,
       .horizontalCount = 2},
      {.name = "one angle short",
       .text = file("1 1000 1 3 2 1 2 0 0 0", "0 45 90", "0", ""),
       .status = badSize,
       .rows = 6,
       .verticalCount = 3,
       .horizontalCount = 2},
      {.name = "two billion vertical angles",
       .text = file("1 1000 1 2000000000 2 1 2 0 0 0", "0 45 90", "0 90", "3 2 1 3 2 1"),
       .status = badSize,
       .rows = 6,
       .verticalCount = 2000000000,
       .horizontalCount = 2},
      {.name = "counts whose product passes 32 bits",
       .text = file("1 1000 1 2000000000 2000000000 1 2 0 0 0", "0 45 90", "0 90", "3 2 1 3 2 1"),
       .status = badSize,
       .rows = 6,
       .verticalCount = 2000000000,
       .horizontalCount = 2000000000},
      {.name = "a vertical range ending at 179.999",
       .text = file("1 1000 1 3 2 1 2 0 0 0", "0 90 179.999", "0 90", "3 2 1 3 2 1"),
       .status = "IES: invalid vertical angle range",
       .rows = 6,
       .verticalCount = 3,
       .horizontalCount = 2},
      {.name = "a vertical range from 10",
       .text = file("1 1000 1 3 2 1 2 0 0 0", "10 90 180", "0 90", "3 2 1 3 2 1"),
       .status = "IES: invalid vertical angle range",
       .rows = 6,
       .verticalCount = 3,
       .horizontalCount = 2},
      {.name = "horizontal angles 180 to 360",
       .text = file("1 1000 1 3 2 1 2 0 0 0", "0 45 90", "180 360", "3 2 1 3 2 1"),
       .status = "IES: invalid horizontal angle range",
       .rows = 6,
       .verticalCount = 3,
       .horizontalCount = 2,
       .verticalRange = kLowerHalf},
      {.name = "horizontal angles -90 to 80",
       .text = file("1 1000 1 3 2 1 2 0 0 0", "0 45 90", "-90 80", "3 2 1 3 2 1"),
       .status = "IES: invalid horizontal angle range",
       .rows = 6,
       .verticalCount = 3,
       .horizontalCount = 2,
       .verticalRange = kLowerHalf},
      {.name = "horizontal angles 90 to 260",
       .text = file("1 1000 1 3 2 1 2 0 0 0", "90 135 180", "90 260", "3 2 1 3 2 1"),
       .status = "IES: invalid horizontal angle range",
       .rows = 6,
       .verticalCount = 3,
       .horizontalCount = 2,
       .verticalRange = kUpperHalfOnly},
      // The angle order is checked after the ranges, which it leaves set.
      {.name = "falling vertical angles",
       .text = file("1 1000 1 3 2 1 2 0 0 0", "0 95 90", "0 90", "3 2 1 3 2 1"),
       .status = notRising,
       .rows = 6,
       .verticalCount = 3,
       .horizontalCount = 2,
       .verticalRange = kLowerHalf,
       .symmetry = kQuadrant0To90},
      {.name = "two horizontal angles both 0",
       .text = file("1 1000 1 3 2 1 2 0 0 0", "0 45 90", "0 0", "3 2 1 3 2 1"),
       .status = notRising,
       .rows = 6,
       .verticalCount = 3,
       .horizontalCount = 2,
       .verticalRange = kLowerHalf},
      {.name = "no value above 0",
       .text = file("1 1000 1 3 2 1 2 0 0 0", "0 45 90", "0 90", "0 0 0 -1 0 0"),
       .status = "IES: no value greater than 0.0 found",
       .rows = 6,
       .verticalCount = 3,
       .horizontalCount = 2,
       .verticalRange = kLowerHalf,
       .symmetry = kQuadrant0To90},
      {.name = "a single row of zeros",
       .text = file("1 1000 1 3 1 1 2 0 0 0", "0 45 90", "0", "0 0 0"),
       .status = "IES: no value greater than 0.0 found",
       .rows = 6,
       .verticalCount = 3,
       .horizontalCount = 1,
       .verticalRange = kLowerHalf,
       .symmetry = kSingleRow},
  };
  for (const Case& c : cases) {
    const Loaded loaded = load(c.text);
    EXPECT_EQ(loaded.result, 0) << c.name;
    EXPECT_EQ(loaded.status, c.status) << c.name;
    EXPECT_EQ(loaded.data.fileFormat, kIesFormat) << c.name;
    EXPECT_TRUE(loaded.data.values.empty()) << c.name;
    EXPECT_EQ(loaded.data.infoLabels.size(), c.rows) << c.name;
    EXPECT_EQ(loaded.data.infoValues.size(), c.rows) << c.name;
    EXPECT_EQ(loaded.data.verticalCount, c.verticalCount) << c.name;
    EXPECT_EQ(loaded.data.horizontalCount, c.horizontalCount) << c.name;
    EXPECT_EQ(loaded.data.verticalRange, c.verticalRange) << c.name;
    EXPECT_EQ(loaded.data.horizontalSymmetry, c.symmetry) << c.name;
  }
}
