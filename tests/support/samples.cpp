/*
 * Holds what five bundled luminaire files, three IES and two EULUMDAT, should load as, and lists
 * the paths of the luminaire files to test with. luminaireFiles takes its first entries from the
 * table, so a sample added there also reaches the tests that walk the list. The table is filled
 * during static initialisation, so it may still be empty to code that runs in another file's
 * static initialisers.
 */
#include "support/samples.h"

// The text rows keep the counts that the file states, while horizontalCount is the count after
// finishing. For the full-circle IES samples it is one higher: 1 becomes 2 for the downlight and
// 36 becomes 37 for the pendant. The half-circle street light stays at 19. A changed sample file
// therefore needs both places checked. Where firstValue and largestValue differ, as with 1850 and
// 5393.4, a loader that took the first value for the largest would show. Fields must be named in
// the order Sample declares them.
const std::vector<Sample> kSamples = {
    {.name = "downlight.ies",
     .rows = {{"TEST", " ORV-S-001"},
              {"TESTLAB", " Orvane"},
              {"ISSUEDATE", " 2024-05-02"},
              {"MANUFAC", " Orvane samples"},
              {"LUMCAT", " ORV-DL-20"},
              {"LUMINAIRE", " Recessed LED downlight, 60 degree beam, opal diffuser"},
              {"LAMPCAT", " LED module 20 W 3000 K"},
              {"LAMP", " LED 20 W, 2000 lm"},
              {"OTHER",
               " Sample photometry made up for Orvane's tests and demos; not a measured luminaire"},
              {"Init. rated lumens", "-1"},
              {"Candela factor", "1.0"},
              {"Vertical angles", "37"},
              {"Horiz. angles", "1"},
              {"Unit", "Metres"}},
     .verticalCount = 37,
     .horizontalCount = 2,
     .horizontalSymmetry = kFullCircle,
     .verticalRange = kLowerHalf,
     .firstValue = 1271.5,
     .largestValue = 1271.5},
    {.name = "street_light.ies",
     .rows = {{"TEST", " ORV-S-002"},
              {"TESTLAB", " Orvane"},
              {"ISSUEDATE", " 2024-05-02"},
              {"MANUFAC", " Orvane samples"},
              {"LUMCAT", " ORV-RD-100"},
              {"LUMINAIRE", " Road luminaire, type II medium, full cut-off"},
              {"LAMPCAT", " LED array 100 W 4000 K"},
              {"LAMP", " LED 100 W, 12000 lm"},
              {"DISTRIBUTION", " Type II, medium"},
              {"OTHER",
               " Sample photometry made up for Orvane's tests and demos; not a measured luminaire"},
              {"Init. rated lumens", "12000"},
              {"Candela factor", "1.0"},
              {"Vertical angles", "37"},
              {"Horiz. angles", "19"},
              {"Unit", "Feet"}},
     .verticalCount = 37,
     .horizontalCount = 19,
     .horizontalSymmetry = kHalfCircle0To180,
     .verticalRange = kLowerHalf,
     .firstValue = 1850,
     .largestValue = 5393.4},
    {.name = "asymmetric_pendant.ies",
     .rows = {{"TEST", " ORV-S-003"},
              {"TESTLAB", " Orvane"},
              {"ISSUEDATE", " 2024-05-02"},
              {"MANUFAC", " Orvane samples"},
              {"LUMCAT", " ORV-PD-30"},
              {"LUMINAIRE", " Pendant with asymmetric wall-wash beam and uplight"},
              {"LAMPCAT", " LED module 30 W 3500 K"},
              {"LAMP", " LED 30 W, 3000 lm"},
              {"OTHER",
               " Sample photometry made up for Orvane's tests and demos; not a measured luminaire"},
              {"Init. rated lumens", "-1"},
              {"Candela factor", "1.0"},
              {"Vertical angles", "37"},
              {"Horiz. angles", "36"},
              {"Unit", "Metres"}},
     .verticalCount = 37,
     .horizontalCount = 37,
     .horizontalSymmetry = kFullCircle,
     .verticalRange = kFullRange,
     .firstValue = 934.2,
     .largestValue = 2103.9},
    {.name = "orvane_downlight_isym1.ldt",
     .rows = {{"Name", "Downlight DL 150 round"},
              {"Number", "DL150-830"},
              {"Company", "Orvane Sample Luminaires"},
              {"Type", "Point source with vertical axis symmetry"},
              {"Symmetry", "To vertical axis"},
              {"Id", "OSL-2024-001"},
              {"Date / User", "2024-05-02 / Orvane"}},
     .verticalCount = 37,
     .horizontalCount = 2,
     .horizontalSymmetry = kFullCircle,
     .verticalRange = kFullRange,
     .firstValue = 541,
     .largestValue = 541},
    {.name = "orvane_wallwasher_isym0.ldt",
     .rows = {{"Name", "Wall washer WW 220 asymmetric"},
              {"Number", "WW220-840"},
              {"Company", "Orvane Sample Luminaires"},
              {"Type", "Point source"},
              {"Symmetry", "No symmetry"},
              {"Id", "OSL-2024-002"},
              {"Date / User", "2024-05-02 / Orvane"}},
     .verticalCount = 37,
     .horizontalCount = 25,
     .horizontalSymmetry = kFullCircle,
     .verticalRange = kFullRange,
     .firstValue = 382,
     .largestValue = 411.8},
};

// The root is a macro fixed when the tests are built, so no search for the folder takes place at
// run time.
std::filesystem::path samplesFolder() {
  return std::filesystem::path(ORVANE_SOURCE_DIR) / "samples";
}

// The samples come first, in table order and without a check that they exist; then the entries of
// the ies folder, then those of ldt. Within a folder the order is unspecified, so a test must not
// depend on it.
std::vector<std::filesystem::path> luminaireFiles() {
  std::vector<std::filesystem::path> files;
  for (const Sample& sample : kSamples) {
    files.push_back(samplesFolder() / sample.name);
  }
  for (const char* format : {"ies", "ldt"}) {
    const std::filesystem::path folder = std::filesystem::path(ORVANE_SHARED_LUMINAIRES) / format;
    // A directory_iterator throws on a folder that is missing, so each is tested first; with
    // neither present the list holds the five samples alone.
    if (std::filesystem::is_directory(folder)) {
      // Takes every direct entry whatever its extension, and does not go down into sub-folders.
      for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files.push_back(entry.path());
      }
    }
  }
  return files;
}
