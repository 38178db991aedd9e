// The EULUMDAT reader: a few header lines at fixed positions, the intensity block from the end of
// the file.
#include <limits>

#include "diagnostics/debug_helper.h"
#include "files/format_reader.h"
#include "files/number_conversion.h"
#include "files/tokenisers.h"

namespace {

// Line positions, counted from 0.
enum HeaderLine : Int32 {
  kCompanyLine = 0,
  kTypeLine = 1,
  kSymmetryLine = 2,
  kPlaneCountLine = 3,
  kGammaCountLine = 5,
  kReportNumberLine = 7,
  kNameLine = 8,
  kNumberLine = 9,
  kDateLine = 11,
};
constexpr Int64 kHeaderLines = 12;
// With one set of lamps the C-plane angles start at position 42, so position Mc + 42 holds the
// first gamma angle. That position is used whatever the number of lamp sets.
constexpr Int64 kAngleListStart = 42;

String typeText(const String& line) {
  if (line.Compare("1") == 0) {
    return "Point source with vertical axis symmetry";
  }
  if (line.Compare("2") == 0) {
    return "Linear luminaire";
  }
  if (line.Compare("3") == 0) {
    return "Point source";
  }
  return "Unknown";
}

String symmetryText(const String& line) {
  if (line.Compare("0") == 0) {
    return "No symmetry";
  }
  if (line.Compare("1") == 0) {
    return "To vertical axis";
  }
  return "To plane";
}

void appendRow(IesData& data, const char* label, const String& value) {
  data.infoLabels.emplace_back(label);
  data.infoValues.push_back(value);
}

// The coverage kind of symmetry indicator isym and the number of C-planes that such a file
// lists; false for an indicator outside 0 to 4.
bool lookUpSymmetry(Int32 isym, Int32 planeCount, Int32& horizontalSymmetry, Int32& planes) {
  switch (isym) {
    case 0:
      horizontalSymmetry = kFullCircle;
      planes = planeCount;
      return true;
    case 1:
      horizontalSymmetry = kSingleRow;
      planes = 1;
      return true;
    case 2:
      horizontalSymmetry = kHalfCircle0To180;
      planes = planeCount / 2 + 1;
      return true;
    case 3:
      horizontalSymmetry = kHalfCircle90To270;
      planes = planeCount / 2 + 1;
      return true;
    case 4:
      horizontalSymmetry = kQuadrant0To90;
      planes = planeCount / 4 + 1;
      return true;
    default:
      return false;
  }
}

}  // namespace

Int32 readEulumdatText(const String& text, IesData& data, RawGrid& grid, const ReadReport& report) {
  std::vector<String> lines;
  splitEulumdatString(text, lines, "\r\n");
  const Int64 lineCount = static_cast<Int64>(lines.size());
  if (lineCount < kHeaderLines) {
    return report.fail("EULUMDAT: metadata too short");
  }

  appendRow(data, "Name", lines[kNameLine]);
  appendRow(data, "Number", lines[kNumberLine]);
  appendRow(data, "Company", lines[kCompanyLine]);
  appendRow(data, "Type", typeText(lines[kTypeLine]));
  appendRow(data, "Symmetry", symmetryText(lines[kSymmetryLine]));
  appendRow(data, "Id", lines[kReportNumberLine]);
  appendRow(data, "Date / User", lines[kDateLine]);

  if (lines[kTypeLine].Compare("2") == 0) {  // a warning only: the file is read as a point source
    debugHelper("linear luminaire found - only point light sources are supported", report.container,
                0, Filename());
  }

  // Counts written with blanks or a zero fraction ("24.0") are read as the whole numbers they are.
  const Int32 planeCount = toInt32(lines[kPlaneCountLine]);
  const Int32 gammaCount = toInt32(lines[kGammaCountLine]);
  data.verticalCount = gammaCount;
  data.horizontalCount = planeCount;

  Int32 planes = 0;
  if (!lookUpSymmetry(toInt32(lines[kSymmetryLine]), planeCount, data.horizontalSymmetry, planes)) {
    return report.fail("EULUMDAT: invalid symmetry");
  }
  // Negative counts, or a block too large for 32-bit positions, would place the intensities and
  // the line before them outside the file.
  const Int64 valueCount = static_cast<Int64>(gammaCount) * planes;
  if (planeCount < 0 || gammaCount < 0 || valueCount > std::numeric_limits<Int32>::max()) {
    return report.fail("EULUMDAT: invalid counts");
  }
  data.horizontalCount = planes;
  data.verticalCount = gammaCount;
  if (lineCount <= valueCount + kHeaderLines) {
    return report.fail("EULUMDAT: insufficient data");
  }

  const Int64 closingAngleLine = planeCount + kAngleListStart;
  grid.closingAngle = closingAngleLine + 1 < lineCount ? toReal(lines[closingAngleLine]) : 0;

  const Int64 blockStart = lineCount - valueCount;
  if (toInt32(lines[blockStart - 1]) == 90) {
    data.verticalRange = kLowerHalf;
  }

  // Intensities are read as the decimal numbers they are written as. A file symmetric to the
  // C90-C270 plane lists its planes from C270 through C0 to C90, while the grid runs from 90 to
  // 270 degrees: its rows are reversed, which mirrors them through that plane.
  const bool reverseRows = data.horizontalSymmetry == kHalfCircle90To270;
  grid.values.clear();
  grid.values.reserve(static_cast<std::size_t>(valueCount));
  // Without gamma angles there is nothing to take, however many planes the header claims.
  for (Int64 row = 0; valueCount > 0 && row < planes; ++row) {
    const Int64 fileRow = reverseRows ? planes - 1 - row : row;
    const Int64 first = blockStart + fileRow * gammaCount;
    for (Int64 line = first; line < first + gammaCount; ++line) {
      grid.values.push_back(toReal(lines[line]));
    }
  }
  return 1;
}
