// What loading a luminaire file came to, told so that its user knows what happened and what to
// do: the plug-in's own text, a line that explains a failure, and the notes on a file that
// loaded but does not show what it seems to.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

struct FileReport {
  std::string path;  // as given
  bool loaded = false;
  std::string text;                // the plug-in's text on a file that failed
  std::string explanation;         // on a file that failed: how it was read, why it failed, the fix
  std::vector<std::string> notes;  // the plug-in's notes on a file that loaded
};

// The command's note on a file that loads but shades black in every direction: the plug-in
// gives no word on it.
constexpr const char* kShadedBlack =
    "shaded black in every direction (a file of one vertical angle or one C-plane has too few "
    "angles to interpolate between)";

// The report of a load, from the plug-in's answer (prepared: the render hook answered success)
// and the text that it left in the status field. found is the file that the plug-in read (it may
// have looked next to the document); its bytes tell how its lines end.
FileReport fileReport(const std::string& path, const std::string& found, bool prepared,
                      const std::string& text);

// Whether the plug-in's note says that the file was measured as photometric type A and read as
// type C, whose vertical angles may run from -90 to 90 degrees.
bool measuredAsTypeA(const std::string& note);

// A report that the command makes itself, for a file that it did not give to the plug-in.
FileReport failedReport(const std::string& path, const std::string& text);

// The lines that tell a report: "PATH: TEXT" and "PATH: EXPLANATION" on a failure, one
// "PATH: note: NOTE; WHAT IT MEANS" per note; none on a file that loaded without notes.
std::vector<std::string> reportLines(const FileReport& report);

// {"path", "ok", "text", "explanation", "notes"}; ok is false on a failure, and with strict also
// on a file with notes.
nlohmann::ordered_json reportJson(const FileReport& report, bool strict);
// The JSON text of value, indented; bytes that are not UTF-8 (a Latin-1 file name) become U+FFFD,
// as JSON must be UTF-8.
std::string jsonText(const nlohmann::ordered_json& value);
