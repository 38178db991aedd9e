// The photometric figures of a luminaire file, told for its user: as lines of text and as JSON.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "photometry/figures.h"

// The figures as "Label: value" lines; figures that the file does not give are left out.
std::vector<std::string> photometryLines(const Luminaire& luminaire, const Figures& figures);

// The figures as one object; those that the file does not give are null.
nlohmann::ordered_json photometryJson(const Luminaire& luminaire, const Figures& figures);
