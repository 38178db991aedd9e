// orvane summary: the photometric figures of luminaire files, computed by the photometry library
// from each file's own data, without the plug-in.
#include <cstdio>

#include "commands.h"
#include "file_report.h"
#include "luminaire_file.h"
#include "photometry_report.h"
#include "printable_text.h"

int runSummary(const CommandLine& commandLine) {
  nlohmann::ordered_json files = nlohmann::ordered_json::array();
  int exitCode = 0;
  for (const std::string& path : commandLine.operands) {
    Luminaire luminaire;
    std::string error;
    if (readPhotometryFile(path, luminaire, error) && !luminaire.read()) {
      error = luminaire.failure;
    }
    if (!error.empty()) {
      exitCode = 1;
      printError(path + ": " + error);
    }
    if (commandLine.json) {
      nlohmann::ordered_json file = {{"path", path}, {"ok", error.empty()}, {"text", error}};
      if (error.empty()) {
        file.update(photometryJson(luminaire, figuresOf(luminaire)));
      }
      files.push_back(std::move(file));
    } else if (error.empty()) {
      std::printf("%s\n", printable(path).c_str());
      for (const std::string& line : photometryLines(luminaire, figuresOf(luminaire))) {
        std::printf("  %s\n", line.c_str());
      }
    }
  }
  if (commandLine.json) {
    std::printf("%s\n", jsonText({{"files", files}}).c_str());
  }
  std::fflush(stdout);
  return exitCode;
}
