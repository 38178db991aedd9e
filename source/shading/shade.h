// From a texture coordinate to a grey value.
#pragma once

#include "files/ies_data.h"

// The grey value of the sample at position (x = u, y = v): the record's relative intensity in
// that direction, interpolated bicubically. Writes the grid positions it reached back into
// position. Black (0) for an unusable record and for directions the record does not light.
// Reads data only: safe on any number of threads at once.
Real shadeSample(const IesData& data, Vector& position);

// True for a usable record that covers only the upper hemisphere: it shades black, and the
// status field says why.
bool showsTopHemisphereOnly(const IesData& data);
