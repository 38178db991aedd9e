// File name suffixes folded to lower case by ASCII alone: the locale's tolower does not map 'I'
// to 'i' in a Turkish one.
#pragma once

#include <string>
#include <string_view>

inline std::string asciiLowercase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return lower;
}
