#include "photometry/line_ends.h"

#include <algorithm>
#include <cstring>

#include "photometry/large_buffer.h"

namespace {

bool holdsCrLf(std::string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    const void* cr = std::memchr(text.data() + at, '\r', text.size() - at);
    if (cr == nullptr) {
      return false;
    }
    at = static_cast<std::size_t>(static_cast<const char*>(cr) - text.data());
    if (lineEndAt(text, at) == LineEnd::kCrLf) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::optional<std::string> withCrLfLineEnds(std::string_view text) {
  if (holdsCrLf(text)) {
    return std::nullopt;
  }
  const auto lineEnds = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n') +
                                                 std::count(text.begin(), text.end(), '\r'));
  if (lineEnds == 0) {
    return std::nullopt;
  }
  // Made at its exact size, so that the old and the new text are all that is held at once.
  std::string converted;
  reserveLarge(converted, text.size() + lineEnds);
  converted.resize(text.size() + lineEnds);
  char* out = converted.data();
  for (const char c : text) {
    if (c == '\r' || c == '\n') {
      *out++ = '\r';
      *out++ = '\n';
    } else {
      *out++ = c;
    }
  }
  return converted;
}
