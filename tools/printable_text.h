// Text from outside (file names, the plug-in's texts, a file's header rows) as it may appear in
// a line that the command prints.
#pragma once

#include <string>
#include <string_view>

// text with every control character shown as an escape: "\n", "\r", "\t", or "\x1b" for the
// others, one escape per byte. So a name can neither break the line it stands in nor steer a
// terminal. Every other byte is kept as it is, also text that is not UTF-8 (a Latin-1 name, say),
// except the bytes 0x80 to 0x9F that are not part of a UTF-8 character, which an 8-bit terminal
// takes for control characters.
std::string printable(std::string_view text);
