// No product code calls these: the tokeniser tests and fuzzer check TextPieces and EulumdatLines,
// which the readers use, against them. Every function costs time linear in its text.
#pragma once

#include <vector>

#include "photometry/text_pieces.h"
#include "sdk/host_string.h"

// Every occurrence of search replaced by replacement. The search goes on at the start of each
// inserted replacement, so an occurrence that the replacement forms with the text behind it is
// replaced too (two blanks by one turns every run of blanks into one). search must not be empty
// (the text then comes back unchanged).
String strReplace(String text, String search, String replacement);

// text without spaces, CR and LF, wherever they stand.
String trimTest(String text);

// text cut at every separator (at most limit cuts when limit > 0, the rest of the text being the
// last piece); empty pieces are dropped.
void SplitString(const String& text, std::vector<String>& pieces, const String& separator,
                 Int32 limit);

// Every line of text that EulumdatLines walks, copied into lines.
void splitEulumdatString(const String& text, std::vector<String>& lines, const String& separator);

// Cuts text at separator and converts each piece that a separator ends and that is neither empty
// nor a single blank: the first firstCount into first (which is emptied first), the next
// secondCount appended to second, the rest dropped. 0 for an empty text, else 1.
Int32 splitIesStringToReal(const String& text, std::vector<Real>& first, std::vector<Real>& second,
                           const String& separator, Int32 firstCount, Int32 secondCount);
