#include "host/host_string.h"

#include <algorithm>

namespace {

// A position clamped into [0, length].
std::size_t clampPosition(Int32 pos, std::size_t length) {
  return pos < 0 ? 0 : std::min(static_cast<std::size_t>(pos), length);
}

}  // namespace

bool String::FindFirst(const String& search, Int32* pos, Int32 start) const {
  const std::size_t found = text_.find(search.text_, clampPosition(start, text_.size()));
  if (found == std::string::npos) {
    return false;
  }
  *pos = static_cast<Int32>(found);
  return true;
}

String String::SubStr(Int32 start, Int32 count) const {
  if (start < 0 || count <= 0 || static_cast<std::size_t>(start) >= text_.size()) {
    return String();
  }
  return String(text_.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(count)));
}

void String::Delete(Int32 pos, Int32 count) {
  if (count <= 0) {
    return;
  }
  const std::size_t from = clampPosition(pos, text_.size());
  text_.erase(from, static_cast<std::size_t>(count));
}

void String::Insert(Int32 pos, const String& text) {
  text_.insert(clampPosition(pos, text_.size()), text.text_);
}
