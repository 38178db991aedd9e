#include "printable_text.h"

#include <cstdint>
#include <cstdio>

#include "utf8.h"

namespace {

bool isControl(std::uint32_t codePoint) {
  return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F);
}

void appendEscaped(std::string& text, std::uint8_t byte) {
  switch (byte) {
    case '\n':
      text += "\\n";
      break;
    case '\r':
      text += "\\r";
      break;
    case '\t':
      text += "\\t";
      break;
    default: {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02x", byte);
      text += escape;
    }
  }
}

}  // namespace

std::string printable(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  while (!text.empty()) {
    std::uint32_t codePoint = 0;
    size_t length = decodeUtf8(text, codePoint);
    if (length == 0) {  // a byte that is no UTF-8
      length = 1;
      codePoint = static_cast<std::uint8_t>(text[0]);
    }
    if (isControl(codePoint)) {
      for (size_t i = 0; i < length; ++i) {
        appendEscaped(shown, static_cast<std::uint8_t>(text[i]));
      }
    } else {
      shown += text.substr(0, length);
    }
    text.remove_prefix(length);
  }
  return shown;
}
