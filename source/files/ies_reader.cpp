// The IES LM-63 reader: keyword rows, the TILT line, the lamp values, the angles and the
// candela values of one file's text.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <string_view>

#include "files/even_spacing.h"
#include "files/format_reader.h"
#include "files/large_buffer.h"
#include "files/number_conversion.h"
#include "files/tokenisers.h"
#include "files/type_b_conversion.h"

namespace {

constexpr std::size_t kNotFound = std::string_view::npos;
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kTilt = "TILT=";

// Repeated searches for one text from start positions that never go back: a start that does not
// pass the last hit gives that hit again without reading the text anew, so a run of searches
// reads the text once.
class ForwardSearch {
 public:
  ForwardSearch(std::string_view text, std::string_view search) : text_(text), search_(search) {}

  std::size_t from(std::size_t start) {
    if (!searched_ || (hit_ != kNotFound && start > hit_)) {
      hit_ = text_.find(search_, start);
      searched_ = true;
    }
    return hit_;
  }

 private:
  std::string_view text_;
  std::string_view search_;
  std::size_t hit_ = kNotFound;
  bool searched_ = false;
};

// Every bracketed keyword in the text becomes a row: the text between "[" and "]" is the label,
// the rest of that line after "]" the value, unchanged. Brackets inside a value make a row too;
// a "[" whose "]" is not on its own line makes none. Only the first 49 "[" are looked at. A label
// or a value keeps at most kMostRowCharacters characters: rows of a text without line breaks
// would each copy the rest of the text.
void appendKeywordRows(std::string_view text, IesData& data) {
  constexpr int kPasses = 49;
  constexpr std::size_t kMostRowCharacters = 4096;
  ForwardSearch closing(text, "]");
  ForwardSearch lineEnd(text, kLineEnd);
  std::size_t start = 0;
  for (int pass = 0; pass < kPasses && start < text.size(); ++pass) {
    const std::size_t open = text.find('[', start);
    if (open == kNotFound) {
      return;
    }
    const std::size_t end = std::min(lineEnd.from(open), text.size());
    const std::size_t close = closing.from(open);
    if (close < end) {
      data.infoLabels.emplace_back(
          text.substr(open + 1, std::min(close - open - 1, kMostRowCharacters)));
      data.infoValues.emplace_back(
          text.substr(close + 1, std::min(end - close - 1, kMostRowCharacters)));
    }
    start = open + 1;
  }
}

// The first "TILT=" at the start of the text or of a line. One inside a keyword value ("[LUMINAIRE]
// TILT=INCLUDE fixture") is not the TILT line.
std::size_t findTiltLine(std::string_view text) {
  for (std::size_t at = text.find(kTilt); at != kNotFound; at = text.find(kTilt, at + 1)) {
    if (at == 0 || text[at - 1] == '\n' || text[at - 1] == '\r') {
      return at;
    }
  }
  return kNotFound;
}

// What the TILT line says, without the blanks around it, is INCLUDE in any letter case.
bool includesTiltData(std::string_view value) {
  constexpr std::string_view kInclude = "INCLUDE";
  const std::size_t first = value.find_first_not_of(" \t");
  if (first == kNotFound) {
    return false;
  }
  value = value.substr(first, value.find_last_not_of(" \t") + 1 - first);
  if (value.size() != kInclude.size()) {
    return false;
  }
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) != kInclude[i]) {
      return false;
    }
  }
  return true;
}

// What separates the numbers after the TILT line: blanks, tabs, CR and LF, however the lines
// break, and commas, with which older files separate their numbers ("0,2.5,5"); a run of
// separators counts as one.
constexpr CharacterSet kNumberSeparators(" \t\r\n,");

// The number of angle and factor pairs in a tilt block. A whole number beyond the 32-bit range
// claims more pairs than any file holds: the block then takes the rest of the text, and the file
// ends inside it. A negative count, a fraction or a text that is no number counts as 0.
Int64 tiltPairCount(std::string_view count) {
  const double pairs = parseDouble(count);
  if (pairs > std::numeric_limits<Int32>::max() && pairs == std::trunc(pairs)) {
    return std::numeric_limits<Int64>::max() / 2;
  }
  return std::max(toInt32(count), Int32{0});
}

// Passes over the tilt block that follows a TILT=INCLUDE line: the lamp-to-luminaire geometry,
// the number N of angle and factor pairs, N angles and N factors.
void skipTiltBlock(TextPieces& pieces) {
  std::string_view count;
  if (pieces.skip(1) && pieces.nextFilled(count)) {
    pieces.skip(2 * tiltPairCount(count));
  }
}

// What a good read leaves in the status field: that the file's photometric type is read as
// another, or else that values in its angles or its grid were no numbers and read as 0. A wrong
// type turns the whole picture, so its note wins.
struct ReadNotes {
  const char* measurementType = nullptr;
  Int64 notNumbers = 0;

  void leave(const ReadReport& report) const {
    if (measurementType != nullptr) {
      report.note(measurementType);
    } else if (notNumbers > 0) {
      report.note("IES: a value that is not a number was read as 0");
    }
  }
};

// The grid is shaded as type C (vertical angles from the luminaire's axis, planes around it): a
// type B grid is converted to it, a type A grid is taken for one.
constexpr Int32 kPhotometricTypeB = 2;
const char* measurementTypeNote(std::string_view photometricType) {
  switch (toInt32(photometricType)) {
    case kPhotometricTypeB:
      return "IES: photometric type B converted to type C";
    case 3:
      return "IES: photometric type A read as type C";
    default:
      return nullptr;
  }
}

// A coverage kind and the first and last angle of the ranges it stands for. The angles are
// compared exactly: 180.0 is 180, 179.999 is not.
template <typename Kind>
struct AngleRange {
  Real first;
  Real last;
  Kind kind;
};

constexpr std::array<AngleRange<VerticalRange>, 4> kVerticalRanges{{
    {0, 180, kFullRange},
    {0, 90, kLowerHalf},
    {90, 180, kUpperHalfOnly},
    {-90, 90, kFullRange},
}};

constexpr std::array<AngleRange<HorizontalSymmetry>, 4> kHorizontalRanges{{
    {0, 180, kHalfCircle0To180},
    {0, 90, kQuadrant0To90},
    {-90, 90, kHalfCircle0To180},
    {90, 270, kHalfCircle90To270},
}};

// The kind of the range from first to last; none when the table holds no such range.
template <typename Kind, std::size_t kCount>
std::optional<Kind> kindOf(const std::array<AngleRange<Kind>, kCount>& ranges, Real first,
                           Real last) {
  for (const AngleRange<Kind>& range : ranges) {
    if (range.first == first && range.last == last) {
      return range.kind;
    }
  }
  return std::nullopt;
}

// Any other range from 0 is a full circle (0 to 360, 350, 270, 45, ...), and a single row at 0
// stands for every angle.
std::optional<HorizontalSymmetry> horizontalSymmetryOf(Real first, Real last, Int32 rowCount) {
  if (const std::optional<HorizontalSymmetry> kind = kindOf(kHorizontalRanges, first, last)) {
    return kind;
  }
  if (first != 0) {
    return std::nullopt;
  }
  return last == 0 && rowCount == 1 ? kSingleRow : kFullCircle;
}

void appendRow(IesData& data, const char* label, std::string_view value) {
  data.infoLabels.emplace_back(label);
  data.infoValues.emplace_back(value);
}

constexpr const char* kSizeError = "IES: invalid angledata size or candela value size";

// Where the numbers start: after the TILT line, and after its block when the line includes one;
// kNotFound after reporting an error.
std::size_t findNumbers(std::string_view text, const ReadReport& report) {
  const std::size_t tilt = findTiltLine(text);
  if (tilt == kNotFound) {
    report.fail("IES: TILT not found");
    return kNotFound;
  }
  // Lines end in CR LF; a file whose TILT line ends otherwise is not read further.
  const std::size_t tiltEnd = text.find(kLineEnd, tilt);
  if (tiltEnd == kNotFound) {
    report.fail("IES: ies metadata too short");
    return kNotFound;
  }
  TextPieces pieces(text, kNumberSeparators, tiltEnd);
  const std::size_t tiltValue = tilt + kTilt.size();
  if (includesTiltData(text.substr(tiltValue, tiltEnd - tiltValue))) {
    skipTiltBlock(pieces);
  }
  return pieces.position();
}

// The ten lamp values: number of lamps, lumens per lamp, candela multiplier, the vertical and
// the horizontal angle count, photometric type, units type, width, length, height. Their rows go
// to data, the angle counts to grid.
Int32 readLampValues(TextPieces& pieces, IesData& data, RawGrid& grid, ReadNotes& notes,
                     const ReadReport& report) {
  std::array<std::string_view, 10> lamp;
  std::size_t lampCount = 0;
  while (lampCount < lamp.size() && pieces.nextFilled(lamp[lampCount])) {
    ++lampCount;
  }
  if (lampCount < 7) {
    return report.fail("IES: ies metadata too short");
  }
  appendRow(data, "Init. rated lumens", lamp[1]);
  appendRow(data, "Candela factor", lamp[2]);
  appendRow(data, "Vertical angles", lamp[3]);
  appendRow(data, "Horiz. angles", lamp[4]);
  appendRow(data, "Unit", lamp[6] == "1" ? "Feet" : "Metres");  // only the text "1" is feet
  notes.measurementType = measurementTypeNote(lamp[5]);
  grid.photometricTypeB = toInt32(lamp[5]) == kPhotometricTypeB;

  grid.columns = toInt32(lamp[3]);
  grid.rows = toInt32(lamp[4]);
  if (grid.columns < 1 || grid.rows < 1) {
    return report.fail("IES: invalid vertical or horizontal angle count");
  }
  return 1;
}

// Reads count numbers into list, with room for extraRoom more. The list is given room only for
// as many numbers as the rest of the text can hold (each takes a character and a separator),
// whatever count claims. False when the text ends first.
bool readNumbers(TextPieces& pieces, Int64 count, Int64 extraRoom, std::vector<Real>& list,
                 ReadNotes& notes) {
  list.clear();
  const Int64 mostNumbersLeft = static_cast<Int64>(pieces.charactersLeft()) / 2 + 1;
  reserveLarge(list, static_cast<std::size_t>(std::min(count, mostNumbersLeft) + extraRoom));
  Real value = 0;
  bool isNumber = true;
  while (std::ssize(list) < count && pieces.nextNumber(value, isNumber)) {
    list.push_back(value);
    notes.notNumbers += !isNumber;
  }
  return std::ssize(list) == count;
}

// The ballast line (three numbers, not used), the vertical angles and the horizontal angles,
// however the lines break them.
Int32 readAngles(TextPieces& pieces, RawGrid& grid, ReadNotes& notes, const ReadReport& report) {
  constexpr Int64 kBallastValues = 3;
  if (!pieces.skip(kBallastValues) ||
      !readNumbers(pieces, grid.columns, 0, grid.verticalAngles, notes) ||
      !readNumbers(pieces, grid.rows, 0, grid.horizontalAngles, notes)) {
    return report.fail(kSizeError);
  }
  return 1;
}

// The candela values row by row, however the lines break them, with room for the row that the
// finishing steps may append; numbers after the last value are ignored.
Int32 readCandelaValues(TextPieces& pieces, RawGrid& grid, ReadNotes& notes,
                        const ReadReport& report) {
  if (!readNumbers(pieces, Int64{grid.columns} * grid.rows, grid.columns, grid.values, notes)) {
    return report.fail(kSizeError);
  }
  return 1;
}

// The coverage kinds that the first and last angles give, and the closing angle. A type B grid
// covers the whole sphere once converted, and its angles need only fit the conversion.
Int32 chooseKinds(IesData& data, RawGrid& grid, const ReadReport& report) {
  const std::vector<Real>& verticalAngles = grid.verticalAngles;
  const std::vector<Real>& horizontalAngles = grid.horizontalAngles;
  const bool typeB = grid.photometricTypeB;
  const std::optional<VerticalRange> verticalRange =
      typeB ? (typeBVerticalAnglesFit(verticalAngles) ? std::optional(kFullRange) : std::nullopt)
            : kindOf(kVerticalRanges, verticalAngles.front(), verticalAngles.back());
  if (!verticalRange) {
    return report.fail("IES: invalid vertical angle range");
  }
  data.verticalRange = *verticalRange;
  const std::optional<HorizontalSymmetry> horizontalSymmetry =
      typeB
          ? (typeBHorizontalAnglesFit(horizontalAngles) ? std::optional(kFullCircle) : std::nullopt)
          : horizontalSymmetryOf(horizontalAngles.front(), horizontalAngles.back(), grid.rows);
  if (!horizontalSymmetry) {
    return report.fail("IES: invalid horizontal angle range");
  }
  data.horizontalSymmetry = *horizontalSymmetry;
  // The finishing steps place the values at these angles; a list that falls or repeats an angle
  // cannot say where. Two horizontal angles both 0 are no exception.
  if (!risesStrictly(verticalAngles) || !risesStrictly(horizontalAngles)) {
    return report.fail("IES: vertical or horizontal angles not strictly rising");
  }
  grid.closingAngle = horizontalAngles.back();
  return 1;
}

}  // namespace

Int32 readIesText(const String& fileText, IesData& data, RawGrid& grid, const ReadReport& report) {
  const std::string_view text = fileText.View();
  appendKeywordRows(text, data);
  const std::size_t numbersStart = findNumbers(text, report);
  if (numbersStart == kNotFound) {
    return 0;
  }
  TextPieces pieces(text, kNumberSeparators, numbersStart);
  ReadNotes notes;
  if (!readLampValues(pieces, data, grid, notes, report) ||
      !readAngles(pieces, grid, notes, report) || !readCandelaValues(pieces, grid, notes, report) ||
      !chooseKinds(data, grid, report)) {
    return 0;
  }
  notes.leave(report);
  return 1;
}
