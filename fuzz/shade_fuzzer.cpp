// The shading of records that fuzzed files produced: a 64 x 64 texture, every pair of special
// coordinates (NaN, infinities, the folding points, the ends of the range) and a pair of
// coordinates taken from the input's last bytes. A sample of a finite coordinate is finite; a NaN
// or infinite coordinate shades black; no sample reads outside the grid.
//
// The input is the file: read as IES when it holds "TILT=", as EULUMDAT otherwise, so that sample
// files are seeds as they stand.
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "luminaire_input.h"
#include "shading/shade.h"

namespace {

void checkSample(const RenderGrid& grid, Real u, Real v) {
  Vector position{u, v, 0};
  const Real grey = shadeSample(grid, position);
  if (!std::isfinite(u) || !std::isfinite(v)) {
    fuzzCheck(grey == 0, "a NaN or infinite coordinate shades black");
  } else {
    fuzzCheck(std::isfinite(grey), "a finite coordinate shades a finite value");
  }
}

std::vector<Real> specialCoordinates() {
  using Limits = std::numeric_limits<Real>;
  return {Limits::quiet_NaN(),
          -Limits::quiet_NaN(),
          Limits::infinity(),
          -Limits::infinity(),
          0,
          -Real(0),
          Limits::denorm_min(),
          -Limits::denorm_min(),
          Limits::min(),
          Real(0.25),
          Real(0.5),
          Real(0.75),
          std::nextafter(Real(0.5), Real(0)),
          std::nextafter(Real(1), Real(0)),
          1,
          std::nextafter(Real(1), Real(2)),
          Real(-0.3),
          Real(1.4),
          Limits::max(),
          Limits::lowest()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view content(reinterpret_cast<const char*>(data), size);
  IesData record;
  loadLuminaire(data, size, content.find("TILT=") != content.npos ? "ies" : "ldt", record);
  const RenderGrid grid(std::move(record));

  constexpr int kTexture = 64;
  for (int row = 0; row < kTexture; ++row) {
    for (int column = 0; column < kTexture; ++column) {
      checkSample(grid, Real(column) / (kTexture - 1), Real(row) / (kTexture - 1));
    }
  }
  static const std::vector<Real> specials = specialCoordinates();
  for (const Real u : specials) {
    for (const Real v : specials) {
      checkSample(grid, u, v);
    }
  }
  Real tail[2];
  if (size >= sizeof tail) {
    std::memcpy(tail, data + size - sizeof tail, sizeof tail);
    const Real u = tail[0];
    const Real v = tail[1];
    checkSample(grid, u, v);
    for (const Real special : specials) {
      checkSample(grid, u, special);
      checkSample(grid, special, v);
    }
  }
  return 0;
}
