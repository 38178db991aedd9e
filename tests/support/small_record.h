// A record filled by hand, for the tests of what takes a record over or resets it.
#pragma once

#include "files/ies_data.h"

// A EULUMDAT record of 3 rows of 2 values, 1 to 6, over a quadrant and the lower half, with one
// text row: every field differs from a reset record's.
IesData smallRecord();
