// Luminaire files for tests, built from a few values.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// The lines joined, each ended by CR LF.
std::string crlfLines(std::initializer_list<std::string_view> lines);
std::string crlfLines(const std::vector<std::string>& lines);

// A file with one set of lamps, laid out as the format says: 42 header lines, Mc C-plane angles,
// Ng gamma angles from 0 to lastGamma, then listedPlanes planes of Ng intensities.
struct EulumdatFile {
  std::string type = "3";      // Ityp line
  std::string symmetry = "0";  // Isym line
  std::string planeCount = "4";
  std::string gammaCount = "3";
  int listedPlanes = 4;
  std::string lastGamma = "180";

  std::vector<std::string> lines() const;
  std::string text() const;  // the lines, each ended by CR LF
};

// The intensity of listed plane p at gamma index g in those files: no two alike, with a decimal
// part that converting to an integer would lose.
double eulumdatIntensity(int plane, int gamma);
