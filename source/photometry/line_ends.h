// Line ends of a luminaire file's text. Both formats end their lines in CR LF; a file that went
// through version control or a Unix editor often ends them in LF alone (or, from old Macs, CR
// alone), and is then read as its CR LF copy would be.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The text with every LF and every CR made CR LF, when it holds no CR LF but a line end; none
// when it is to be read as it is. A text with at least one CR LF is read as it is: its lone line
// ends may be data, and guessing which would change how such files read.
std::optional<std::string> withCrLfLineEnds(std::string_view text);
