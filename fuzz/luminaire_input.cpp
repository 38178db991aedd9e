#include "luminaire_input.h"

#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "diagnostics/debug_helper.h"
#include "files/read_ies_file.h"
#include "fuzz_check.h"
#include "heap_watch.h"
#include "photometry/messages.h"
#include "photometry/type_b_conversion.h"

namespace {

namespace fs = std::filesystem;

// A read holds the text and its grid, 8 bytes for a number written in 2; resampling unevenly
// spaced angles makes up to 4 nodes per angle along each axis (16 values for a number, beside the
// grid before) where the grid stays small. It must never size anything by a count that the file
// states. A type B file's grid is converted onto a type C grid of up to kMostTypeCValues values
// however small the file.
constexpr std::size_t kHeapPerInputByte = 128;
constexpr std::size_t kHeapBase = 256 * 1024;
constexpr std::size_t kTypeCGridHeap = kMostTypeCValues * sizeof(Real);

// A folder of this process's own (parallel fuzzing jobs each have one), removed at exit. It lies
// in memory where the system offers that: writing a file to disk costs milliseconds per run.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::error_code error;
    const fs::path parent =
        fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (parent / "orvane-fuzz-XXXXXX").string();
    fuzzCheck(mkdtemp(pattern.data()) != nullptr, "a scratch folder can be made");
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::string file(const char* suffix) const { return (path_ / "input.").string() + suffix; }

 private:
  fs::path path_;
};

std::string writeInput(const std::uint8_t* bytes, std::size_t size, const char* suffix) {
  static const ScratchFolder folder;
  std::string path = folder.file(suffix);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  fuzzCheck(file != nullptr, "the input file can be written");
  fuzzCheck(std::fwrite(bytes, 1, size, file) == size, "the whole input is written");
  std::fclose(file);
  return path;
}

void checkRecord(const IesData& record, Int32 result, const BaseContainer& container,
                 const char* suffix) {
  fuzzCheck(record.infoLabels.size() == record.infoValues.size(), "one value per label");
  if (result == 0) {
    fuzzCheck(record.values.empty(), "a failed read leaves no grid");
    fuzzCheck(!container.GetString(ORVANE_STATUS).IsEmpty(), "a failed read says why");
    return;
  }
  fuzzCheck(result == 1, "a read gives 0 or 1");
  fuzzCheck(!record.values.empty(), "a successful read leaves a grid");
  fuzzCheck(record.fileFormat == (std::string(suffix) == "ies" ? kIesFormat : kEulumdatFormat),
            "the format follows the suffix");
  fuzzCheck(record.verticalCount >= 1 && record.horizontalCount >= 1, "counts are positive");
  fuzzCheck(record.values.size() == static_cast<std::size_t>(record.verticalCount) *
                                        static_cast<std::size_t>(record.horizontalCount),
            "the grid holds exactly the counted values");
  Real largest = record.values.front();
  for (const Real value : record.values) {
    fuzzCheck(std::isfinite(value), "every grid value is finite");
    largest = std::max(largest, value);
  }
  // All nodes lie at or below 0 only where resampling passed between the file's values above 0.
  fuzzCheck(largest == 1 || largest <= 0, "the grid is normalised to a largest value of 1");
}

}  // namespace

Int32 loadLuminaire(const std::uint8_t* bytes, std::size_t size, const char* suffix,
                    IesData& record) {
  const Filename fileName(writeInput(bytes, size, suffix).c_str());
  BaseContainer container;
  Int32 result = 0;
  {
    const HeapWatch heap;
    result = readIesFile(record, fileName, &container, 1);
    const bool convertedTypeB = container.GetString(ORVANE_STATUS) == kTypeBNote;
    if (heap.peak() >
        kHeapBase + kHeapPerInputByte * size + (convertedTypeB ? kTypeCGridHeap : 0)) {
      std::fprintf(stderr, "%zu bytes of heap for a file of %zu bytes\n", heap.peak(), size);
      fuzzCheck(false, "reading uses no more than a small multiple of the file's size");
    }
  }
  checkRecord(record, result, container, suffix);
  return result;
}
