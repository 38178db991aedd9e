#include "photometry/measured_grid.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "photometry/figures.h"

namespace {

std::vector<double> evenly(double first, double last, std::size_t count) {
  std::vector<double> angles;
  for (std::size_t i = 0; i < count; ++i) {
    angles.push_back(count > 1 ? first + (last - first) * static_cast<double>(i) /
                                             static_cast<double>(count - 1)
                               : first);
  }
  return angles;
}

std::vector<double> evenPlanes(HorizontalSymmetry symmetry, std::size_t rows) {
  switch (symmetry) {
    case kHalfCircle0To180:
      return evenly(0, 180, rows);
    case kHalfCircle90To270:
      return evenly(90, 270, rows);
    case kQuadrant0To90:
      return evenly(0, 90, rows);
    case kSingleRow:
    case kFullCircle:
      break;
  }
  // A full circle's last row stands for 360 degrees less one step.
  std::vector<double> planes;
  for (std::size_t i = 0; i < rows; ++i) {
    planes.push_back(360.0 * static_cast<double>(i) / static_cast<double>(rows));
  }
  return planes;
}

}  // namespace

MeasuredGrid::MeasuredGrid(const Luminaire& luminaire)
    : values_(luminaire.grid.values), scale_(luminaire.candelaScale) {
  const RawGrid& grid = luminaire.grid;
  const auto rows = static_cast<std::size_t>(grid.horizontalCount);
  const auto columns = static_cast<std::size_t>(grid.verticalCount);
  if (grid.verticalAngles.size() == columns) {
    gammas_.assign(grid.verticalAngles.begin(), grid.verticalAngles.end());
  } else {
    gammas_ = evenly(luminaire.verticalRange == kUpperHalfOnly ? 90 : 0,
                     luminaire.verticalRange == kLowerHalf ? 90 : 180, columns);
  }
  if (grid.horizontalAngles.size() == rows) {
    planes_.assign(grid.horizontalAngles.begin(), grid.horizontalAngles.end());
  } else {
    planes_ = evenPlanes(luminaire.horizontalSymmetry, rows);
  }
}

const char* conversionRefusal(const Luminaire& luminaire, FileFormat target) {
  if (target == luminaire.format) {
    return "the file is already in that format";
  }
  // Type A and B angles are not those of the sphere that type C files describe.
  if (luminaire.photometricType == kTypeB) {
    return "photometric type B files are not converted: only type C angles have a place in "
           "both formats";
  }
  if (luminaire.photometricType == kTypeA) {
    return "photometric type A files are not converted: only type C angles have a place in "
           "both formats";
  }
  if (!(luminaire.candelaScale > 0) || !std::isfinite(luminaire.candelaScale)) {
    return target == kIesFormat
               ? "the lamp flux is not a positive number, so cd/klm cannot become candela"
               : "the scale to candela (multiplier and ballast factors) is not a positive number";
  }
  if (target == kEulumdatFormat) {
    if (!(eulumdatLampFlux(luminaire) > 0) || !std::isfinite(eulumdatLampFlux(luminaire))) {
      return "the lamp lumens are not a positive number, so candela cannot become cd/klm";
    }
    // EULUMDAT gamma angles start straight down: readers spread a list that starts at 90 (an
    // uplight) over the whole range, and one that starts below 0 has no place there.
    const std::vector<Real>& gammas = luminaire.grid.verticalAngles;
    if (!gammas.empty() && gammas.front() != 0) {
      return "EULUMDAT gamma angles start at 0 degrees, and this file's vertical angles do not";
    }
  }
  return nullptr;
}

double eulumdatLampFlux(const Luminaire& luminaire) {
  if (luminaire.absolute) {
    return unitFluxOf(luminaire).total * luminaire.candelaScale;
  }
  double flux = 0;
  for (const LampSet& lamps : luminaire.lampSets) {
    flux += lamps.lumens;
  }
  return flux;
}

void appendNumber(std::string& text, double value, std::string_view after) {
  // Room for the longest float and a line end; left uninitialised, as only what is written is read.
  std::array<char, 40> digits;
  // No "-0": the zero that a product of a zero and a negative scale gives is written as 0.
  char* end = std::to_chars(digits.data(), digits.data() + 32,
                            value == 0 ? 0.0F : static_cast<float>(value))
                  .ptr;
  end = std::copy_n(after.data(), std::min<std::size_t>(after.size(), 8), end);
  text.append(digits.data(), end);
}

std::string rowText(const Luminaire& luminaire, std::string_view label) {
  for (const InfoRow& row : luminaire.rows) {
    if (row.label == label) {
      std::string value = row.value;
      std::replace_if(
          value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
      const std::size_t first = value.find_first_not_of(" \t");
      return first == std::string::npos
                 ? std::string()
                 : value.substr(first, value.find_last_not_of(" \t") + 1 - first);
    }
  }
  return {};
}
