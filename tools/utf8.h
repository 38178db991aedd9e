// Reading UTF-8 text one character at a time.
#pragma once

#include <cstdint>
#include <string_view>

// The length of the UTF-8 sequence at the start of text (not empty) and its code point; 0 when
// the bytes there are no well-formed sequence.
size_t decodeUtf8(std::string_view text, std::uint32_t& codePoint);
