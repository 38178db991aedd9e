// Base64 (RFC 4648, with padding), for pictures embedded in a web page as data: URLs.
#pragma once

#include <string>
#include <string_view>

std::string base64(std::string_view bytes);
