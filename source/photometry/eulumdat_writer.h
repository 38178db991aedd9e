// A EULUMDAT text from a luminaire's measured data.
#pragma once

#include <string>

#include "photometry/luminaire.h"

// The text of a EULUMDAT file, lines ended by CR LF, that holds the luminaire's measured angles
// and its intensities in cd/klm of its lamp flux (eulumdatLampFlux), with one set of lamps, its
// name, number, maker, report number and date, and its light output ratio and downward flux
// fraction as its intensities give them. Its symmetry is kept where EULUMDAT can say it, else the
// planes are written around the whole circle. For a luminaire that was read and that
// conversionRefusal lets through.
std::string eulumdatTextOf(const Luminaire& luminaire);
