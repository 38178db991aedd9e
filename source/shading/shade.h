// From a texture coordinate to a grey value.
#pragma once

#include "shading/render_grid.h"

// The grey value of the sample at position (x = u, y = v): the grid's relative intensity in
// that direction, interpolated bicubically and not clamped. u and v are first limited to [0, 1].
//
// position then holds the working positions as far as the call got: x the vertical position in
// the grid's range (1 - v, stretched onto the grid's half for a grid of one hemisphere) and y the
// horizontal one (u, folded into the covered part of the circle).
//
// Black (0) for an unusable grid, for a NaN or infinite coordinate (the position then holds the
// NaN, or the edge that the clamp gave the infinity), and for the half of the directions that a
// grid of one hemisphere does not cover (light the luminaire does not emit).
//
// Reads grid only and writes only position: safe on any number of threads at once. Allocates
// nothing and takes no lock.
Real shadeSample(const RenderGrid& grid, Vector& position);
