// Line ends of a luminaire file's text. Both formats end their lines in CR LF; a file that went
// through version control or a Unix editor often ends them in LF alone (or, from old Macs, CR
// alone), and is then read as its CR LF copy would be.
#pragma once

#include "sdk/host_string.h"

// When text holds no CR LF, every LF and every CR in it becomes CR LF. A text with at least one
// CR LF is left as it is: its lone line ends may be data, and guessing which would change how
// files read today.
void readLoneLineEndsAsCrLf(String& text);
