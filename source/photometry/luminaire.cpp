#include "photometry/luminaire.h"

#include <algorithm>
#include <array>

#include "photometry/messages.h"

namespace {

// The ASCII letter in lower case; other bytes as they are, whatever the C locale says.
constexpr char lowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool endsWithSuffix(std::string_view name, std::string_view suffix) {
  if (name.size() < suffix.size() + 1 || name[name.size() - suffix.size() - 1] != '.') {
    return false;
  }
  return std::equal(suffix.begin(), suffix.end(), name.end() - suffix.size(),
                    [](char a, char b) { return lowerAscii(a) == lowerAscii(b); });
}

}  // namespace

Luminaire readLuminaireText(FileFormat format, std::string_view text) {
  switch (format) {
    case kIesFormat:
      return readIesText(text);
    case kEulumdatFormat:
      return readEulumdatText(text);
    case kNoFormat:
      break;
  }
  Luminaire luminaire;
  luminaire.failure = kWrongSuffixText;
  return luminaire;
}

FileFormat formatOfName(std::string_view name) {
  if (endsWithSuffix(name, "ies")) {
    return kIesFormat;
  }
  return endsWithSuffix(name, "ldt") ? kEulumdatFormat : kNoFormat;
}

bool risesStrictly(const std::vector<Real>& angles) {
  return std::adjacent_find(angles.begin(), angles.end(), [](Real before, Real after) {
           return !(before < after);
         }) == angles.end();
}

// Four running maxima, so that each comparison need not wait for the one before.
Real largestOf(const std::vector<Real>& values) {
  std::array<Real, 4> largest{};
  const std::size_t size = values.size();
  std::size_t i = 0;
  for (; i + largest.size() <= size; i += largest.size()) {
    for (std::size_t lane = 0; lane < largest.size(); ++lane) {
      largest[lane] = std::max(largest[lane], values[i + lane]);
    }
  }
  for (; i < size; ++i) {
    largest[0] = std::max(largest[0], values[i]);
  }
  return std::max(std::max(largest[0], largest[1]), std::max(largest[2], largest[3]));
}
