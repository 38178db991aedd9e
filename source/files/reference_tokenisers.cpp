#include "files/reference_tokenisers.h"

#include <algorithm>
#include <string>

String strReplace(String text, String search, String replacement) {
  const std::string_view input = text.View();
  const std::string_view find = search.View();
  const std::string_view insert = replacement.View();
  if (find.empty()) {
    return text;
  }
  // The search runs over the last inserted replacement followed by the rest of the input; an
  // occurrence can start inside that replacement only when it reaches into the input, since the
  // replacement never holds the whole search text.
  const bool restartsInReplacement = insert.find(find) == std::string_view::npos;
  std::string result;
  result.reserve(input.size());
  std::size_t rest = 0;             // input consumed up to here
  bool replacementPending = false;  // the live text starts with an inserted replacement
  for (;;) {
    if (replacementPending && restartsInReplacement) {
      std::size_t start = 0;
      for (; start < insert.size(); ++start) {
        const std::size_t inside = insert.size() - start;
        if (inside < find.size() && find.substr(0, inside) == insert.substr(start) &&
            input.substr(rest, find.size() - inside) == find.substr(inside)) {
          break;
        }
      }
      if (start < insert.size()) {  // replace the occurrence that spans into the input
        result.append(insert.substr(0, start));
        rest += find.size() - (insert.size() - start);
        continue;
      }
    }
    if (replacementPending) {
      result.append(insert);
    }
    const std::size_t found = input.find(find, rest);
    if (found == std::string_view::npos) {
      result.append(input.substr(rest));
      return String(std::move(result));
    }
    result.append(input.substr(rest, found - rest));
    rest = found + find.size();
    replacementPending = true;
  }
}

String trimTest(String text) {
  std::string kept;
  kept.reserve(text.View().size());
  for (const char c : text.View()) {
    if (!isLineBlank(c)) {
      kept += c;
    }
  }
  return String(std::move(kept));
}

void SplitString(const String& text, std::vector<String>& pieces, const String& separator,
                 Int32 limit) {
  pieces.clear();
  const std::string_view input = text.View();
  const std::string_view cutAt = separator.View();
  if (!cutAt.empty()) {
    // Room for every piece at once: the separator's first characters and the text's length
    // bound their number.
    const std::size_t firstCharacters =
        static_cast<std::size_t>(std::count(input.begin(), input.end(), cutAt.front()));
    std::size_t cuts = std::min(firstCharacters, input.size() / cutAt.size());
    if (limit > 0) {
      cuts = std::min(cuts, static_cast<std::size_t>(limit));
    }
    pieces.reserve(cuts + 1);
  }
  TextPieces walk(input, cutAt);
  Int32 cuts = 0;
  std::string_view piece;
  for (bool cut = false; (limit <= 0 || cuts < limit) && walk.next(piece, cut); cuts += cut) {
    if (!piece.empty()) {
      pieces.emplace_back(piece);
    }
  }
  if (const std::string_view rest = input.substr(walk.position()); !rest.empty()) {
    pieces.emplace_back(rest);  // what the limit left uncut
  }
}

void splitEulumdatString(const String& text, std::vector<String>& lines, const String& separator) {
  lines.clear();
  EulumdatLines walk(text.View(), separator.View());
  for (std::string_view line; walk.next(line);) {
    lines.emplace_back(line);
  }
}

Int32 splitIesStringToReal(const String& text, std::vector<Real>& first, std::vector<Real>& second,
                           const String& separator, Int32 firstCount, Int32 secondCount) {
  first.clear();
  if (text.IsEmpty()) {
    return 0;
  }
  Int64 accepted = 0;
  Int64 intoSecond = 0;
  TextPieces walk(text.View(), separator.View());
  std::string_view piece;
  // Text after the last separator is not a number.
  for (bool cut = false; walk.next(piece, cut) && cut;) {
    if (piece.empty() || piece == " ") {
      continue;
    }
    if (accepted < firstCount) {
      first.push_back(numberOf<Real>(piece, kFileNumber).value_or(0));
    } else if (intoSecond < secondCount) {
      second.push_back(numberOf<Real>(piece, kFileNumber).value_or(0));
      ++intoSecond;
    }
    ++accepted;
  }
  return 1;
}
