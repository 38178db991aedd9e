// Placeholder until the shading lands.
#include "shading/shade.h"

Real shadeSample(const IesData&, Vector&) { return 0; }
bool showsTopHemisphereOnly(const IesData&) { return false; }
