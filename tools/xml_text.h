// Text for an XML document.
#pragma once

#include <string>
#include <string_view>

// text as XML character data or attribute value: markup characters become entities, and bytes
// that are not UTF-8 or characters that XML forbids (control characters among them) become
// U+FFFD, so that any file name can stand in a document.
std::string xmlEscaped(std::string_view text);
