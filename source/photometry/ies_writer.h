// An IES LM-63-2002 text from a luminaire's measured data.
#pragma once

#include <string>

#include "photometry/luminaire.h"

// The text of an IES LM-63-2002 file (type C, TILT=NONE, lines ended by CR LF) that holds the
// luminaire's measured angles and its intensities in candela (multiplier 1), with its lamps and
// its name, number, maker, report number and date as keywords. For a luminaire that was read and
// that conversionRefusal lets through.
std::string iesTextOf(const Luminaire& luminaire);
