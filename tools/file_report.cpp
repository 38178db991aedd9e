#include "file_report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#include "photometry/messages.h"

namespace {

// The texts that the plug-in leaves in the status field of a file that did load, each with what
// it means for what the user sees. Every other text ends the read.
struct Note {
  std::string_view text;
  std::string_view meaning;
};
constexpr std::string_view kTurned =
    "its planes and angles are taken for type C ones, so its beams show turned and mirrored";
constexpr std::string_view kNotANumber =
    "text among its angles or intensities (a typing error such as 12x5) counts as 0 there";
constexpr Note kNotes[] = {
    {kLinearLuminaireNote, "it is shaded as a point source"},
    {kTopHemisphereNote, "the plug-in shades a file of the upper hemisphere alone black"},
    {kTypeANote, kTurned},
    {kTypeBNote, kTurned},
    {kIesNotANumberNote, kNotANumber},
    {kEulumdatNotANumberNote, kNotANumber},
    {kEulumdatLinesNote,
     "the file may be cut short (a broken download) or hold lines too many; its intensities are "
     "taken from its last lines, so its grid may be shifted"},
};

const Note* noteOf(std::string_view text) {
  const auto found = std::find_if(std::begin(kNotes), std::end(kNotes),
                                  [&](const Note& note) { return note.text == text; });
  return found == std::end(kNotes) ? nullptr : found;
}

enum class LineEnds { kCrLf, kLfAlone, kCrAlone, kMixed };

// How the lines of the file end, judged by its first 64 KiB: the readers cut lines at CR LF
// only. A file that cannot be read, or holds no line end, counts as CR LF: nothing to say.
LineEnds lineEndsOf(const std::string& path) {
  // Without blocking: a FIFO put in the file's place must not hold the command.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    return LineEnds::kCrLf;
  }
  struct stat status {};
  char bytes[65536];
  ssize_t length = 0;
  if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
    length = read(fd, bytes, sizeof bytes);
  }
  close(fd);
  size_t crLf = 0;
  size_t alone = 0;
  bool crAlone = false;
  for (ssize_t i = 0; i < length; ++i) {
    if (bytes[i] == '\r' && i + 1 < length && bytes[i + 1] == '\n') {
      ++crLf;
      ++i;
    } else if (bytes[i] == '\n' || (bytes[i] == '\r' && i + 1 < length)) {
      ++alone;
      crAlone = crAlone || bytes[i] == '\r';
    }
  }
  if (alone == 0) {
    return LineEnds::kCrLf;
  }
  if (crLf > 0) {
    return LineEnds::kMixed;
  }
  return crAlone ? LineEnds::kCrAlone : LineEnds::kLfAlone;
}

// name as one word of a shell command that takes it for a file, never for an option: a relative
// name that starts with '-' gets "./".
std::string shellWord(const std::string& given) {
  const std::string name = given.starts_with('-') ? "./" + given : given;
  if (!name.empty() &&
      name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
                             "_./+-") == std::string::npos) {
    return name;
  }
  std::string word = "'";
  for (char c : name) {
    word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return word + "'";
}

// Why the file called path cannot be read at all, or nothing when it can: such a file fails as
// one of no data, which the reader's text would blame on its data.
std::string whyUnreadable(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) {
    return errno == ELOOP ? "it is a loop of links"
                          : std::string("it cannot be read: ") + std::strerror(errno);
  }
  if (S_ISDIR(status.st_mode)) {
    return "it is a folder";
  }
  if (!S_ISREG(status.st_mode)) {
    return "it is not a regular file (a FIFO or a device), which the plug-in does not read";
  }
  if (status.st_size >= std::numeric_limits<int32_t>::max()) {
    return "it holds 2 GiB or more, which the plug-in does not read";
  }
  if (access(path.c_str(), R_OK) != 0) {
    return std::string("it cannot be read: ") + std::strerror(errno);
  }
  return "";
}

std::string explain(const std::string& found, const std::string& text) {
  if (text == kNoFileNameText) {
    return "no such file, nor one of its name in the document's folder or its tex folder";
  }
  if (text == kWrongSuffixText) {
    return "read as no format: an IES LM-63 file's name ends in .ies, a EULUMDAT file's in .ldt";
  }
  std::string format = "read as a luminaire file";
  if (text.starts_with("IES: ")) {
    format = "read as an IES LM-63 file";
  } else if (text.starts_with("EULUMDAT: ")) {
    format = "read as a EULUMDAT file";
  }
  if (const std::string why = whyUnreadable(found); !why.empty()) {
    return format + ", but " + why;
  }
  const std::string file = shellWord(found);
  const std::string mustEnd = format + ", whose lines must end in CR LF, but ";
  const std::string runOne = "; to fix it, run one of: orvane crlf " + file + " -o OUT; ";
  switch (lineEndsOf(found)) {
    case LineEnds::kLfAlone:
      return mustEnd + "this file's end in LF alone" + runOne + "unix2dos " + file +
             "; sed -i 's/$/\\r/' " + file;
    case LineEnds::kCrAlone:
      return mustEnd + "this file's end in CR alone" + runOne + "sed -i 's/\\r/\\r\\n/g' " + file;
    case LineEnds::kMixed:
      return mustEnd + "some of this file's end in LF or CR alone; to fix it, run: orvane crlf " +
             file + " -o OUT";
    case LineEnds::kCrLf:
      break;
  }
  return format + "; its data does not follow that format where the text above says";
}

}  // namespace

FileReport fileReport(const std::string& path, const std::string& found, bool prepared,
                      const std::string& text) {
  FileReport report;
  report.path = path;
  if (prepared && (text.empty() || noteOf(text) != nullptr)) {
    report.loaded = true;
    if (!text.empty()) {
      report.notes.push_back(text);
    }
    return report;
  }
  report.text = text.empty() ? "the plug-in could not load the file" : text;
  report.explanation = explain(found, text);
  return report;
}

bool measuredAsTypeAOrB(const std::string& note) {
  return note == kTypeANote || note == kTypeBNote;
}

bool saysShadedBlack(const std::string& note) {
  return note == kTopHemisphereNote;
}

FileReport failedReport(const std::string& path, const std::string& text) {
  FileReport report;
  report.path = path;
  report.text = text;
  return report;
}

std::vector<std::string> reportLines(const FileReport& report) {
  std::vector<std::string> lines;
  if (!report.loaded) {
    lines.push_back(report.path + ": " + report.text);
    if (!report.explanation.empty()) {
      lines.push_back(report.path + ": " + report.explanation);
    }
  }
  for (const std::string& note : report.notes) {
    const Note* known = noteOf(note);
    lines.push_back(report.path + ": note: " + note +
                    (known != nullptr ? "; " + std::string(known->meaning) : ""));
  }
  return lines;
}

nlohmann::ordered_json reportJson(const FileReport& report, bool strict) {
  return {
      {"path", report.path},   {"ok", report.loaded && !(strict && !report.notes.empty())},
      {"text", report.text},   {"explanation", report.explanation},
      {"notes", report.notes},
  };
}

std::string jsonText(const nlohmann::ordered_json& value) {
  return value.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
