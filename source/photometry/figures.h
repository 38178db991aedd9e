// The photometric figures of a luminaire, computed from the grid that its file measured: flux,
// efficiency, light output ratio and downward flux fraction, the peak and its direction, beam and
// field angles, efficacy and the figures by which a renderer's light is set.
#pragma once

#include <array>
#include <limits>
#include <string>
#include <vector>

#include "photometry/luminaire.h"

inline constexpr double kNoFigure = std::numeric_limits<double>::quiet_NaN();

// Spread of the beam in one great circle through the peak, in degrees: the angle between the two
// directions, one each side of the peak, where the intensity first falls below 50 % (beam) and
// 10 % (field) of the reference intensity. NaN where it does not fall that low within 180 degrees.
struct BeamSpread {
  double beam = kNoFigure;
  double field = kNoFigure;
};

// The spread along the vertical plane through the peak and across it (the great circle through the
// peak at right angles to that plane). With the peak straight down, along is the C0-C180 plane
// and across the C90-C270 plane.
struct Spread {
  BeamSpread along;
  BeamSpread across;
};

struct Figures {
  // False for photometric type A or B grids, whose angles are not those of the sphere that the
  // figures integrate over; only the lamp figures are given then.
  bool computed = false;
  double lampCount = kNoFigure;   // all sets
  double lampLumens = kNoFigure;  // all sets; NaN for absolute photometry
  double watts = kNoFigure;       // all sets
  double flux = kNoFigure;        // lm, over the whole sphere
  double efficiency = kNoFigure;  // flux / lamp lumens
  // Computed as EULUMDAT defines them, in percent: the flux in cd/klm over 1000, and the part of
  // the flux below the horizontal plane. For other formats NaN.
  double lightOutputRatio = kNoFigure;
  double downwardFluxFraction = kNoFigure;
  double peakCandela = kNoFigure;
  double peakCandelaPerKilolumen =
      kNoFigure;             // per 1000 lamp lumens, or luminaire lumens when absolute
  double peakC = kNoFigure;  // degrees
  double peakGamma = kNoFigure;
  bool peakAtNadir = false;
  Spread ies;                        // relative to the peak
  double centreCandela = kNoFigure;  // straight down
  Spread cie;                        // relative to the centre; NaN where it is the peak
  double efficacy = kNoFigure;       // lm/W
  double peakToMean = kNoFigure;     // 4 pi I_max / flux
};

// The flux of the grid in file units times steradians: integrated exactly over each interval of
// vertical angles for linear interpolation, by the trapezoid over the planes around the closed
// circle, symmetric parts unfolded. Also the part below the horizontal plane. NaN for type A or B.
struct UnitFlux {
  double total = kNoFigure;
  double downward = kNoFigure;
};
UnitFlux unitFluxOf(const Luminaire& luminaire);

// Every figure of a luminaire that was read.
Figures figuresOf(const Luminaire& luminaire);

// The intensity in candela towards each direction (x, y, z; x towards C0, y towards C90, z up,
// of any length but zero), linear between the measured angles and 0 outside the measured
// vertical range. Empty when the grid's angles are not those of the sphere (type A or B) or
// its scale to candela is unknown.
std::vector<double> candelaTowards(const Luminaire& luminaire,
                                   const std::vector<std::array<double, 3>>& directions);

// What a file that was read says about itself and its data contradict, one text each: a EULUMDAT
// light output ratio or downward flux fraction more than 1 percentage point from the computed
// one, an efficiency above 101 % (the same point of tolerance above 100 %), a EULUMDAT type of
// vertical-axis symmetry whose planes differ by more than 5 % of the peak at some angle.
std::vector<std::string> contradictionsOf(const Luminaire& luminaire);
