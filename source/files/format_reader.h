// What the two format readers share with the loading entry.
#pragma once

#include <vector>

#include "files/ies_data.h"
#include "sdk/base_container.h"

// How a reader reports an error: to debugHelper with this container, console switch and file.
struct ReadReport {
  BaseContainer* container = nullptr;
  Int32 consoleSwitch = 0;
  Filename fileName;

  // Reports text; 0, the failure result.
  Int32 fail(const String& text) const;
  // Leaves text in the status field and reads on: never on the console, even in a batch check.
  void note(const String& text) const;
};

// A grid as read from a file, before the finishing steps.
struct RawGrid {
  Int32 rows = 0;     // one per horizontal angle
  Int32 columns = 0;  // one per vertical angle: the length of a row
  // rows rows of columns values, in file units. The readers reserve room for one row more, which
  // the finishing steps may append.
  std::vector<Real> values;
  Real closingAngle = 0;  // the angle that stands for the last row
  // The file's angle of each column and of each row, in grid order. The finishing steps space
  // the grid evenly by them; a list that does not hold one angle per column (or per row) leaves
  // that axis as it is, taken to be evenly spaced.
  std::vector<Real> verticalAngles;
  std::vector<Real> horizontalAngles;
  // Measured as photometric type B: rows at horizontal angles H, columns at vertical angles V,
  // converted to type C before the finishing steps.
  bool photometricTypeB = false;
};

// The format readers: they append the information rows to data, set its coverage kinds, and fill
// grid with its shape; 1 on success, 0 after reporting an error.
Int32 readIesText(const String& text, IesData& data, RawGrid& grid, const ReadReport& report);
Int32 readEulumdatText(const String& text, IesData& data, RawGrid& grid, const ReadReport& report);
