// orvane check: luminaire files loaded one by one as a render loads them, with a report on each
// that failed or has notes, and a summary.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "commands.h"
#include "luminaire_file.h"
#include "photometry/figures.h"
#include "printable_text.h"

namespace {

namespace fs = std::filesystem;

bool isLuminaireName(const fs::path& name) {
  std::string suffix = name.extension().string();
  std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return suffix == ".ies" || suffix == ".ldt";
}

class Checker {
 public:
  Checker(PluginSession& session, const CommandLine& commandLine)
      : session_(session), commandLine_(commandLine) {}

  // A path given on the command line: a folder is listed, anything else checked.
  void checkGiven(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
      add(failedReport(path, errno == ENOENT ? "no such file" : std::strerror(errno)));
    } else if (S_ISDIR(status.st_mode)) {
      checkFolder(path);
    } else {
      checkFile(path, S_ISREG(status.st_mode));
    }
  }

  // Every luminaire file in the folder, by name; with -r also those in its subfolders (not in
  // folders that a link leads to, which may lead back).
  void checkFolder(const fs::path& folder) {
    std::error_code error;
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator listing(folder, error), end; !error && listing != end;
         listing.increment(error)) {
      entries.push_back(*listing);
    }
    if (error) {
      add(failedReport(folder.string(), "cannot list the folder: " + error.message()));
      return;
    }
    std::sort(entries.begin(), entries.end());
    for (const fs::directory_entry& entry : entries) {
      if (entry.is_directory(error) && !entry.is_symlink(error)) {
        if (commandLine_.recursive) {
          checkFolder(entry.path());
        }
      } else if (isLuminaireName(entry.path())) {
        checkFile(entry.path().string(), entry.is_regular_file(error));
      }
    }
  }

  // Prints the summary, or the JSON of every report; the exit code.
  int finish() const {
    const size_t failed = std::count_if(reports_.begin(), reports_.end(), [&](const auto& report) {
      return !report.loaded || (commandLine_.strict && !report.notes.empty());
    });
    const size_t withNotes = std::count_if(
        reports_.begin(), reports_.end(), [](const auto& report) { return !report.notes.empty(); });
    if (commandLine_.json) {
      nlohmann::ordered_json files = nlohmann::ordered_json::array();
      for (const FileReport& report : reports_) {
        files.push_back(reportJson(report, commandLine_.strict));
      }
      const nlohmann::ordered_json totals = {
          {"checked", reports_.size()}, {"failed", failed}, {"withNotes", withNotes}};
      std::printf("%s\n", jsonText({{"files", files}, {"totals", totals}}).c_str());
    } else {
      std::printf("checked %zu files: %zu failed, %zu with notes\n", reports_.size(), failed,
                  withNotes);
    }
    return failed > 0 ? 1 : 0;
  }

 private:
  void checkFile(const std::string& path, bool regular) {
    // The plug-in reads whatever it is given; the command gives it regular files alone, and so
    // never waits on a FIFO or a device.
    if (!regular) {
      std::error_code error;
      add(failedReport(path, fs::exists(path, error) ? "not a regular file"
                                                     : "no such file (a link to nothing)"));
      return;
    }
    FileReport report = session_.check(path);
    if (report.loaded) {
      addContradictions(session_.fileName(), report);
    }
    add(std::move(report));
  }

  // What the file says about itself and its data contradict, as notes. The file is read again,
  // by the photometry library, from the name that the plug-in read.
  static void addContradictions(const std::string& found, FileReport& report) {
    Luminaire luminaire;
    std::string error;
    if (readPhotometryFile(found, luminaire, error)) {
      for (std::string& text : contradictionsOf(luminaire)) {
        report.notes.push_back(std::move(text));
      }
    }
  }

  void add(FileReport report) {
    if (!commandLine_.json) {
      for (const std::string& line : reportLines(report)) {
        std::printf("%s\n", printable(line).c_str());
      }
      std::fflush(stdout);
    }
    reports_.push_back(std::move(report));
  }

  PluginSession& session_;
  const CommandLine& commandLine_;
  std::vector<FileReport> reports_;
};

}  // namespace

int runCheck(PluginSession& session, const CommandLine& commandLine) {
  Checker checker(session, commandLine);
  for (const std::string& path : commandLine.operands) {
    checker.checkGiven(path);
  }
  return checker.finish();
}
