#include "support/eulumdat_text.h"

#include <cstdio>

namespace {

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

}  // namespace

double eulumdatIntensity(int plane, int gamma) {
  return 100 * (plane + 1) + gamma + 0.5;
}

std::vector<std::string> EulumdatFile::lines() const {
  const int mc = std::stoi(planeCount);
  const int ng = std::stoi(gammaCount);
  const double gammaStep = ng > 1 ? std::stod(lastGamma) / (ng - 1) : 0;
  std::vector<std::string> out = {
      "Orvane Test Lab",  // company
      type,
      symmetry,
      planeCount,
      mc > 0 ? number(360.0 / mc) : "0",  // distance between C-planes
      gammaCount,
      number(gammaStep),
      "TR-0815",  // measurement report
      "Test Luminaire",
      "TL-1",
      "test.ldt",
      "2024-05-01 / lab",
      "600",
      "600",
      "80",  // length, width, height
      "580",
      "580",  // luminous area
      "0",
      "0",
      "0",
      "0",  // luminous heights at C0, C90, C180, C270
      "100",
      "85",
      "1.0",  // downward flux fraction, light output ratio, conversion factor
      "0",    // tilt
      "1",    // one set of lamps
      "1",
      "LED 3000 lm",
      "3000",
      "3000K",
      "80",
      "25",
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
  return crlfText(lines());
}

std::string crlfText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}
