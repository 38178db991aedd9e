#include "files/line_ends.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "photometry/large_buffer.h"

namespace {

bool holdsCrLf(std::string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    const void* cr = std::memchr(text.data() + at, '\r', text.size() - at);
    if (cr == nullptr) {
      return false;
    }
    at = static_cast<std::size_t>(static_cast<const char*>(cr) - text.data());
    if (at + 1 < text.size() && text[at + 1] == '\n') {
      return true;
    }
  }
  return false;
}

}  // namespace

void readLoneLineEndsAsCrLf(String& text) {
  const std::string_view lines = text.View();
  if (holdsCrLf(lines)) {
    return;
  }
  const auto lineEnds = static_cast<std::size_t>(std::count(lines.begin(), lines.end(), '\n') +
                                                 std::count(lines.begin(), lines.end(), '\r'));
  if (lineEnds == 0) {
    return;
  }
  // Made at its exact size, so that the old and the new text are all that is held at once.
  std::string converted;
  reserveLarge(converted, lines.size() + lineEnds);
  converted.resize(lines.size() + lineEnds);
  char* out = converted.data();
  for (const char c : lines) {
    if (c == '\r' || c == '\n') {
      *out++ = '\r';
      *out++ = '\n';
    } else {
      *out++ = c;
    }
  }
  text = String(std::move(converted));
}
