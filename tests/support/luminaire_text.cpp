#include "support/luminaire_text.h"

#include <cstdio>

namespace {

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

template <typename Lines>
std::string joinCrlf(const Lines& lines) {
  std::string text;
  for (const std::string_view line : lines) {
    text.append(line).append("\r\n");
  }
  return text;
}

}  // namespace

std::string crlfLines(std::initializer_list<std::string_view> lines) {
  return joinCrlf(lines);
}

std::string crlfLines(const std::vector<std::string>& lines) {
  return joinCrlf(lines);
}

double eulumdatIntensity(int plane, int gamma) {
  return 100 * (plane + 1) + gamma + 0.5;
}

std::vector<std::string> EulumdatFile::lines() const {
  const int mc = std::stoi(planeCount);
  const int ng = std::stoi(gammaCount);
  const double gammaStep = ng > 1 ? std::stod(lastGamma) / (ng - 1) : 0;
  std::vector<std::string> out = {
      "Orvane Test Lab",                  // company
      type,                               // Ityp
      symmetry,                           // Isym
      planeCount,                         // Mc
      mc > 0 ? number(360.0 / mc) : "0",  // distance between C-planes
      gammaCount,                         // Ng
      number(gammaStep),                  // distance between gamma angles
      "TR-0815",                          // measurement report
      "Test Luminaire",                   // luminaire name
      "TL-1",                             // luminaire number
      "test.ldt",                         // file name
      "2024-05-01 / lab",                 // date / user
      "600",                              // length
      "600",                              // width
      "80",                               // height
      "580",                              // luminous area length
      "580",                              // luminous area width
      "0",                                // luminous height at C0
      "0",                                // at C90
      "0",                                // at C180
      "0",                                // at C270
      "100",                              // downward flux fraction
      "85",                               // light output ratio
      "1.0",                              // conversion factor
      "0",                                // tilt
      "1",                                // number of lamp sets
      "1",                                // number of lamps
      "LED 3000 lm",                      // lamp type
      "3000",                             // luminous flux
      "3000K",                            // colour appearance
      "80",                               // colour rendering
      "25",                               // wattage
  };
  for (int i = 0; i < 10; ++i) {  // direct ratios
    out.push_back(number(0.3 + 0.06 * i));
  }
  for (int c = 0; c < mc; ++c) {
    out.push_back(number(360.0 * c / mc));
  }
  for (int g = 0; g + 1 < ng; ++g) {
    out.push_back(number(gammaStep * g));
  }
  if (ng > 0) {
    out.push_back(lastGamma);
  }
  for (int p = 0; p < listedPlanes; ++p) {
    for (int g = 0; g < ng; ++g) {
      out.push_back(number(eulumdatIntensity(p, g)));
    }
  }
  return out;
}

std::string EulumdatFile::text() const {
  return crlfLines(lines());
}
