// The luminaire files bundled in samples/, with what their headers say: one table for every test
// that loads them, whatever the layer.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "files/ies_data.h"

struct Sample {
  std::string name;  // in samples/
  // The header rows as the record holds them: label, then value, keyword values with the blank
  // that follows their label.
  std::vector<std::pair<std::string, std::string>> rows;
  Int32 verticalCount;
  Int32 horizontalCount;  // after finishing
  HorizontalSymmetry horizontalSymmetry;
  VerticalRange verticalRange;
  // The value of the first horizontal angle at the first vertical angle, and the file's largest.
  double firstValue;
  double largestValue;
};

extern const std::vector<Sample> kSamples;

std::filesystem::path samplesFolder();

// Every luminaire file that the tests can find: the samples, and the real files of
// ../shared/luminaires where present.
std::vector<std::filesystem::path> luminaireFiles();
