// The EULUMDAT reader: a few header lines at fixed positions, the intensity block from the end of
// the file.
#include <algorithm>
#include <limits>

#include "diagnostics/debug_helper.h"
#include "files/even_spacing.h"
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
// first gamma angle. That position is the closing angle's whatever the number of lamp sets.
constexpr Int64 kAngleListStart = 42;
// The number of lamp sets; each set takes six lines before the direct ratios and the angles.
constexpr Int64 kLampSetCountLine = 25;
constexpr Int64 kLinesPerLampSet = 6;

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

// Where the file puts its angle lists: Mc C-plane angles, then Ng gamma angles, after the lamp
// sets. A lamp-set count that is not a positive number is taken as one set.
Int64 angleListStart(const std::vector<String>& lines) {
  const Int64 lineCount = static_cast<Int64>(lines.size());
  const Int32 sets = lineCount > kLampSetCountLine ? toInt32(lines[kLampSetCountLine]) : 1;
  return kAngleListStart + kLinesPerLampSet * (std::max(sets, Int32{1}) - 1);
}

// The angle of each grid row and each grid column, for the finishing steps. The rows are the
// planes the file lists for its symmetry; for Isym 3, whose rows are reversed, the planes from
// C270 to C90 are taken as -90 to 90 degrees and mirrored (180 minus the angle), so that the rows
// run from 90 to 270. A list that would run past the end of the file stays empty, and its axis is
// then taken to be evenly spaced.
void readAngles(const std::vector<String>& lines, Int32 planeCount, Int32 gammaCount, Int32 planes,
                Int32 horizontalSymmetry, RawGrid& grid) {
  const Int64 lineCount = static_cast<Int64>(lines.size());
  const Int64 planeAnglesAt = angleListStart(lines);
  const Int64 gammaAnglesAt = planeAnglesAt + planeCount;
  grid.verticalAngles.clear();
  grid.horizontalAngles.clear();
  if (gammaAnglesAt + gammaCount <= lineCount) {
    for (Int64 line = gammaAnglesAt; line < gammaAnglesAt + gammaCount; ++line) {
      grid.verticalAngles.push_back(toReal(lines[line]));
    }
  }
  if (horizontalSymmetry == kSingleRow || gammaAnglesAt > lineCount || planes > planeCount) {
    return;
  }
  if (horizontalSymmetry != kHalfCircle90To270) {
    for (Int64 line = planeAnglesAt; line < planeAnglesAt + planes; ++line) {
      grid.horizontalAngles.push_back(toReal(lines[line]));
    }
    return;
  }
  const Int64 firstListed = Int64{3} * planeCount / 4;  // C270
  for (Int64 row = 0; row < planes; ++row) {
    const Int64 listed = firstListed + planes - 1 - row;  // from C90 back to C270
    const Real angle = listed < planeCount ? toReal(lines[planeAnglesAt + listed]) - 360
                                           : toReal(lines[planeAnglesAt + listed - planeCount]);
    grid.horizontalAngles.push_back(180 - angle);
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

  readAngles(lines, planeCount, gammaCount, planes, data.horizontalSymmetry, grid);
  // The finishing steps place the values at these angles; a list that falls or repeats an angle
  // cannot say where.
  if (!risesStrictly(grid.verticalAngles) || !risesStrictly(grid.horizontalAngles)) {
    return report.fail("EULUMDAT: C-plane or gamma angles not strictly rising");
  }
  return 1;
}
