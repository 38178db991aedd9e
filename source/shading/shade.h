// From a texture coordinate to a grey value.
#pragma once

#include "shading/render_grid.h"

// The grey value of the sample at position (x = u, y = v): the grid's relative intensity in
// that direction, interpolated bicubically and not clamped. u and v are first limited to [0, 1].
//
// position then holds the working positions as far as the call got: x the vertical position in
// the grid's range (1 - v, doubled for a lower-half grid) and y the horizontal one (u, folded
// into the covered part of the circle).
//
// Black (0) for an unusable grid, for a NaN or infinite coordinate (the position then holds the
// NaN, or the edge that the clamp gave the infinity), for the upper half of a lower-half grid
// (light the luminaire does not emit) and for a grid that covers only the upper hemisphere.
// The last case writes no text here: the render's preparation reports it once per render
// (showsTopHemisphereOnly).
//
// Reads grid only and writes only position: safe on any number of threads at once. Allocates
// nothing and takes no lock.
Real shadeSample(const RenderGrid& grid, Vector& position);

// True for a usable grid that covers only the upper hemisphere, which shades black: the
// render's preparation then writes "IES: top hemisphere values found only" into the status
// field, once per render on its own thread, instead of every sample doing so.
bool showsTopHemisphereOnly(const RenderGrid& grid);
