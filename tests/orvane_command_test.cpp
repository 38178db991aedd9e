// The built orvane command, run as a user runs it: output, exit codes and the files it writes.
#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/eulumdat_text.h"
#include "support/png_file.h"
#include "support/run_command.h"

// Built, like the command, with AddressSanitizer or ThreadSanitizer (GCC says so by a macro,
// Clang by a feature).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer) || __has_feature(thread_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

namespace {

namespace fs = std::filesystem;

CommandResult orvane(std::vector<std::string> arguments, const CommandOptions& options = {}) {
  arguments.insert(arguments.begin(), ORVANE_COMMAND_FILE);
  return runCommand(arguments, options);
}

std::string crlf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line + "\r\n";
  }
  return text;
}

// Three vertical angles, one horizontal: 1, 0.5 and 0 after normalising, the same all around.
const std::string kRampIes = crlf({
    "IESNA:LM-63-2002",
    "[TEST] ramp fixture",
    "[MANUFAC] Orvane",
    "TILT=NONE",
    "1 1000 1 3 1 1 2 0 0 0",
    "1 1 10",
    "0 90 180",
    "0",
    "100 50 0",
});

// The whole circle, no two values alike: any mix-up of u and v, or of their directions, shows.
const std::string kAsymmetricIes = crlf({
    "IESNA:LM-63-2002",
    "[TEST] asymmetric fixture",
    "TILT=NONE",
    "1 1000 1 5 5 1 2 0 0 0",
    "1 1 10",
    "0 45 90 135 180",
    "0 90 180 270 360",
    "90 70 20 5 1",
    "60 80 40 10 2",
    "30 50 30 6 3",
    "10 20 10 4 2",
    "90 70 20 5 1",
});

const std::string kNoTiltIes = crlf({"IESNA:LM-63-2002", "[TEST] no tilt line", "1 2 3"});

// "U V" lines for every pixel centre of a width x height picture, row after row from the top.
std::string pixelCentres(int width, int height) {
  std::string lines;
  char line[80];
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::snprintf(line, sizeof line, "%.17g %.17g\n", (x + 0.5) / width, 1 - (y + 0.5) / height);
      lines += line;
    }
  }
  return lines;
}

std::vector<double> numbers(const std::string& text) {
  std::vector<double> values;
  std::istringstream in(text);
  for (double value = 0; in >> value;) {
    values.push_back(value);
  }
  return values;
}

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The command run as an ordinary user: root's writes pass any folder's permissions.
std::vector<std::string> unprivileged(std::vector<std::string> arguments) {
  if (geteuid() == 0) {
    arguments.insert(arguments.begin(),
                     {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
  }
  return arguments;
}

// Whatever a test can see of the entries under folder and of target: names, kinds, inodes,
// permissions and the bytes of regular files.
std::string snapshot(const fs::path& folder, const fs::path& target) {
  std::vector<fs::path> paths{target};
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    paths.push_back(entry.path());
  }
  std::sort(paths.begin() + 1, paths.end());
  std::string text;
  for (const fs::path& path : paths) {
    struct stat status {};
    text += path.string();
    if (lstat(path.c_str(), &status) != 0) {
      text += " missing\n";
      continue;
    }
    text += " mode " + std::to_string(status.st_mode) + " inode " + std::to_string(status.st_ino);
    if (S_ISREG(status.st_mode)) {
      text += " content " + readText(path);
    }
    text += "\n";
  }
  return text;
}

// A luminaire file whose reading cannot fit in kMemoryLimit: 1801 x 4801 values, 2 bytes each
// in the file and at least 4 bytes each once read.
std::string largeIes() {
  constexpr int kVertical = 1801;
  constexpr int kHorizontal = 4801;
  const auto angles = [](int count, double last) {
    std::string line;
    char number[32];
    for (int i = 0; i < count; ++i) {
      std::snprintf(number, sizeof number, i == 0 ? "%g" : " %g", i * last / (count - 1));
      line += number;
    }
    return line;
  };
  std::string row(2 * kVertical - 1, ' ');
  for (size_t i = 0; i < row.size(); i += 2) {
    row[i] = '1';
  }
  std::string text = crlf(
      {"IESNA:LM-63-2002", "[TEST] large", "TILT=NONE",
       "1 1000 1 " + std::to_string(kVertical) + " " + std::to_string(kHorizontal) + " 1 2 0 0 0",
       "1 1 10", angles(kVertical, 180), angles(kHorizontal, 360)});
  text.reserve(text.size() + kHorizontal * (row.size() + 2));
  for (int plane = 0; plane < kHorizontal; ++plane) {
    text += row + "\r\n";
  }
  return text;
}
constexpr const char* kMemoryLimit = "--as=33554432";  // 32 MiB

TEST(OrvaneCommandTest, ArgumentsAndUsage) {
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    std::string outStart;  // what standard output begins with
    std::string errPart;   // what standard error contains
  };
  const Case cases[] = {
      {{"--help"}, 0, "usage: orvane ", ""},
      {{"-h"}, 0, "usage: orvane ", ""},
      {{"render", "--help"}, 0, "usage: orvane render FILE -o OUT.png", ""},
      {{"check", "-h"}, 0, "usage: orvane check DIR", ""},
      {{"--version"}, 0, "orvane " ORVANE_VERSION "\n", ""},
      {{}, 2, "", "no command given"},
      {{"frob"}, 2, "", "unknown command 'frob'"},
      {{"info"}, 2, "", "no file given"},
      {{"check"}, 2, "", "no directory given"},
      {{"info", "a.ies", "b.ies"}, 2, "", "unexpected argument 'b.ies'"},
      {{"info", "a.ies", "--bogus"}, 2, "", "unknown option '--bogus'"},
      {{"render", "a.ies"}, 2, "", "no output file given"},
      {{"render", "a.ies", "-o"}, 2, "", "option -o needs a value"},
      {{"render", "a.ies", "-o", "a.png", "--size", "0x5"}, 2, "", "--size wants"},
      {{"render", "a.ies", "-o", "a.png", "--size", "64"}, 2, "", "--size wants"},
      {{"render", "a.ies", "-o", "a.png", "--size=20000x5"}, 2, "", "--size wants"},
      {{"render", "a.ies", "-o", "a.png", "--threads", "0"}, 2, "", "--threads wants"},
      {{"render", "a.ies", "-o", "a.png", "--threads", "two"}, 2, "", "--threads wants"},
      {{"plot", "a.ies", "-o", "a.svg", "--threads", "2"}, 2, "", "does not apply to plot"},
      {{"--size", "8x8", "render", "a.ies", "-o", "a.png"}, 2, "", "must follow its command"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& argument : c.arguments) {
      shown += argument + " ";
    }
    SCOPED_TRACE(shown);
    const CommandResult result = orvane(c.arguments);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.out.substr(0, c.outStart.size()), c.outStart);
    EXPECT_NE(result.err.find(c.errPart), std::string::npos) << result.err;
    if (c.exitCode == 2) {
      EXPECT_EQ(result.out, "");
      EXPECT_NE(result.err.find("usage: orvane"), std::string::npos) << result.err;
    }
  }
}

// A name without a slash is a file in the current folder, never one that the system's loader
// finds in its own folders.
TEST(OrvaneCommandTest, ThePluginIsLoadedFromThePathGiven) {
  TemporaryDirectory folder;
  const fs::path lamp = folder.write("ramp.ies", kRampIes);
  const fs::path plugin = ORVANE_PLUGIN_FILE;
  struct Case {
    std::string plugin;
    fs::path workingDirectory;
    int exitCode;
    std::string errPart;
  };
  const Case cases[] = {
      {plugin.filename().string(), plugin.parent_path(), 0, ""},
      {plugin.filename().string(), folder.path(), 1, "cannot load the plug-in: ./"},
      {"libc.so.6", folder.path(), 1, "cannot load the plug-in: ./libc.so.6"},
      {(folder.path() / "missing.so").string(), folder.path(), 1, "cannot load the plug-in"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plugin + " in " + c.workingDirectory.string());
    const CommandResult result = orvane({"--plugin", c.plugin, "info", lamp.string()},
                                        {.workingDirectory = c.workingDirectory});
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_NE(result.err.find(c.errPart), std::string::npos) << result.err;
  }
}

TEST(OrvaneCommandTest, InfoPrintsThePanelRows) {
  TemporaryDirectory folder;
  const fs::path lamp = folder.write("ramp.ies", kRampIes);
  const CommandResult result = orvane({"info", lamp.string()});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out,
            "TEST:  ramp fixture\n"
            "MANUFAC:  Orvane\n"
            "Init. rated lumens: 1000\n"
            "Candela factor: 1\n"
            "Vertical angles: 3\n"
            "Horiz. angles: 1\n"
            "Unit: Metres\n");
  EXPECT_EQ(result.err, "");
}

TEST(OrvaneCommandTest, VerboseShowsTheStartBannerOnStandardError) {
  TemporaryDirectory folder;
  const std::string batchLines = "--- starting multicheck ---\n--- done checking 0 files ---\n";
  const CommandResult quiet = orvane({"check", folder.path().string()});
  EXPECT_EQ(quiet.out, batchLines);
  EXPECT_EQ(quiet.err, "");

  const CommandResult verbose = orvane({"--verbose", "check", folder.path().string()});
  EXPECT_EQ(verbose.exitCode, 0);
  EXPECT_EQ(verbose.out, batchLines);  // the banner is no part of the check's lines
  EXPECT_EQ(verbose.err.substr(0, 21), "--------------------\n") << verbose.err;
}

// Every way a file fails: the panel's status on standard output, the reader's own text on
// standard error, exit 1; sample, render and plot fail with the same text.
TEST(OrvaneCommandTest, FilesThatFailGiveTheReadersText) {
  struct Case {
    std::string name;
    std::string text;
    std::string readerText;
  };
  const Case cases[] = {
      {"no_tilt.ies", kNoTiltIes, "IES: TILT not found"},
      {"ramp.txt", kRampIes, "IES: wrong file extension (not .ies or .ldt)"},
      {"short.ldt", crlf({"Orvane", "1", "0"}), "EULUMDAT: metadata too short"},
      {"dark.ies",
       crlf({"IESNA:LM-63-2002", "TILT=NONE", "1 1000 1 3 1 1 2 0 0 0", "1 1 10", "0 90 180", "0",
             "0 0 0"}),
       "IES: no value greater than 0.0 found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryDirectory folder;
    const std::string lamp = folder.write(c.name, c.text).string();
    const std::string errorLine = "orvane: " + lamp + ": " + c.readerText + "\n";

    const CommandResult info = orvane({"info", lamp});
    EXPECT_EQ(info.exitCode, 1);
    EXPECT_EQ(info.out.substr(info.out.rfind("Status: ")), "Status: Invalid IES file\n");
    EXPECT_EQ(info.err, errorLine);

    const CommandResult sample = orvane({"sample", lamp}, {.input = "0.5 0.5\n"});
    EXPECT_EQ(sample.exitCode, 1);
    EXPECT_EQ(sample.out, "");
    EXPECT_EQ(sample.err, errorLine);

    const fs::path picture = folder.path() / "out.png";
    const CommandResult render = orvane({"render", lamp, "-o", picture.string()});
    EXPECT_EQ(render.exitCode, 1);
    EXPECT_EQ(render.err, errorLine);
    EXPECT_FALSE(fs::exists(picture));

    const fs::path plot = folder.path() / "out.svg";
    const CommandResult plotted = orvane({"plot", lamp, "-o", plot.string()});
    EXPECT_EQ(plotted.exitCode, 1);
    EXPECT_EQ(plotted.err, errorLine);
    EXPECT_FALSE(fs::exists(plot));
  }
}

TEST(OrvaneCommandTest, AMissingFileIsLookedForNextToTheDocumentOnlyByARender) {
  TemporaryDirectory folder;
  fs::create_directory(folder.path() / "tex");
  folder.write("tex/ramp.ies", kRampIes);
  const std::string document = "--document=" + folder.path().string();

  // The panel takes the name as given, so info fails; the render finds the file in tex/.
  const CommandResult info = orvane({document, "info", "ramp.ies"});
  EXPECT_EQ(info.exitCode, 1);
  EXPECT_EQ(info.out, "Status: Invalid IES file\n");
  EXPECT_NE(info.err.find((folder.path() / "tex" / "ramp.ies").string()), std::string::npos)
      << info.err;

  const CommandResult sampled = orvane({document, "sample", "ramp.ies"}, {.input = "0 1\n"});
  EXPECT_EQ(sampled.exitCode, 0) << sampled.err;
  EXPECT_EQ(numbers(sampled.out), std::vector<double>{1});

  // Without --document the current folder is the document's.
  const CommandResult here =
      orvane({"sample", "ramp.ies"}, {.input = "0 1\n", .workingDirectory = folder.path()});
  EXPECT_EQ(here.exitCode, 0) << here.err;

  const CommandResult nowhere =
      orvane({"sample", "elsewhere.ies"}, {.input = "0 1\n", .workingDirectory = folder.path()});
  EXPECT_EQ(nowhere.exitCode, 1);
  EXPECT_EQ(nowhere.err, "orvane: elsewhere.ies: IES: no filename given\n");
}

TEST(OrvaneCommandTest, SamplePrintsTheGreyValueOfEachLine) {
  TemporaryDirectory folder;
  const std::string lamp = folder.write("ramp.ies", kRampIes).string();
  // On the grid lines the values are the file's: v = 1 is 0 degrees, v = 0 is 180 degrees.
  const CommandResult result =
      orvane({"sample", lamp}, {.input = "0 1\n0.3 0.5\n\t0.9   0 \r\n-2 7\n"});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  const std::vector<double> values = numbers(result.out);
  ASSERT_EQ(values.size(), 4u) << result.out;
  EXPECT_NEAR(values[0], 1, 1e-6);
  EXPECT_NEAR(values[1], 0.5, 1e-6);
  EXPECT_NEAR(values[2], 0, 1e-6);
  EXPECT_NEAR(values[3], 1, 1e-6);  // clamped to u = 0, v = 1
}

TEST(OrvaneCommandTest, SampleValuesHaveSeventeenDigits) {
  TemporaryDirectory folder;
  const std::string lamp = folder.write("asymmetric.ies", kAsymmetricIes).string();
  const CommandResult result = orvane({"sample", lamp}, {.input = "0.123 0.456\n"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const double value = std::strtod(result.out.c_str(), nullptr);
  char expected[40];
  std::snprintf(expected, sizeof expected, "%.17g\n", value);
  EXPECT_EQ(result.out, expected);
  EXPECT_GT(value, 0);
}

TEST(OrvaneCommandTest, SampleReportsEveryBadLineAndGoesOn) {
  TemporaryDirectory folder;
  const std::string lamp = folder.write("ramp.ies", kRampIes).string();
  const CommandResult result =
      orvane({"sample", lamp}, {.input = "0 1\nfoo 1\n0.5 0.5 0.5\n\n0.5\n1 nan\n0x1 0\n0 0\n"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(numbers(result.out).size(), 2u) << result.out;
  for (int line = 2; line <= 7; ++line) {
    EXPECT_NE(result.err.find("line " + std::to_string(line) + ":"), std::string::npos)
        << result.err;
  }
  EXPECT_EQ(result.err.find("line 1:"), std::string::npos);
  EXPECT_EQ(result.err.find("line 8:"), std::string::npos);
}

// Notes on a file that did load are said on standard error and leave the exit code at 0.
TEST(OrvaneCommandTest, NotesOnAFileThatLoadedAreNoFailure) {
  EulumdatFile linear;
  linear.type = "2";
  struct Case {
    std::string name;
    std::string text;
    std::string note;
    std::optional<double> greyStraightDown;
  };
  const Case cases[] = {
      {"uplight.ies",
       crlf({"IESNA:LM-63-2002", "TILT=NONE", "1 1000 1 3 1 1 2 0 0 0", "1 1 10", "90 135 180", "0",
             "10 50 100"}),
       "IES: top hemisphere values found only", 0},
      {"type_b.ies",
       crlf({"IESNA:LM-63-2002", "TILT=NONE", "1 1000 1 3 1 2 2 0 0 0", "1 1 10", "0 90 180", "0",
             "100 50 0"}),
       "IES: photometric type B read as type C", 1},
      {"linear.ldt", linear.text(),
       "linear luminaire found - only point light sources are supported", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryDirectory folder;
    const std::string lamp = folder.write(c.name, c.text).string();
    const std::string noteLine = "orvane: " + lamp + ": " + c.note + "\n";

    const CommandResult sampled = orvane({"sample", lamp}, {.input = "0 1\n"});
    EXPECT_EQ(sampled.exitCode, 0);
    EXPECT_EQ(sampled.err, noteLine);
    const std::vector<double> values = numbers(sampled.out);
    ASSERT_EQ(values.size(), 1u) << sampled.out;
    if (c.greyStraightDown) {
      EXPECT_NEAR(values[0], *c.greyStraightDown, 1e-6);
    }

    const fs::path picture = folder.path() / "out.png";
    const CommandResult rendered =
        orvane({"render", lamp, "-o", picture.string(), "--size", "8x4"});
    EXPECT_EQ(rendered.exitCode, 0);
    EXPECT_EQ(rendered.err, noteLine);
    EXPECT_EQ(readPng(picture).grey16.size(), 8u * 4u);
  }
}

// The picture's pixels are the sampled values at their centres, rounded to 16 bits.
TEST(OrvaneCommandTest, RenderWritesTheSampledValuesAtThePixelCentres) {
  TemporaryDirectory folder;
  const std::string lamp = folder.write("asymmetric.ies", kAsymmetricIes).string();
  const int width = 37;
  const int height = 19;
  const fs::path picturePath = folder.path() / "out.png";
  const CommandResult render =
      orvane({"render", lamp, "-o", picturePath.string(), "--size", "37x19", "--threads", "3"});
  ASSERT_EQ(render.exitCode, 0) << render.err;
  EXPECT_EQ(render.out, "");
  EXPECT_EQ(render.err, "");

  const PngPicture picture = readPng(picturePath);
  ASSERT_TRUE(picture.read);
  EXPECT_EQ(picture.width, width);
  EXPECT_EQ(picture.height, height);
  EXPECT_EQ(picture.bitDepth, 16);
  EXPECT_EQ(picture.colorType, PNG_COLOR_TYPE_GRAY);

  const CommandResult sampled = orvane({"sample", lamp}, {.input = pixelCentres(width, height)});
  ASSERT_EQ(sampled.exitCode, 0) << sampled.err;
  const std::vector<double> values = numbers(sampled.out);
  ASSERT_EQ(values.size(), picture.grey16.size());
  int differing = 0;
  for (size_t i = 0; i < values.size(); ++i) {
    const double clamped = std::min(1.0, std::max(0.0, values[i]));
    if (picture.grey16[i] != std::lround(clamped * 65535)) {
      ++differing;
      ADD_FAILURE() << "pixel " << i % width << ", " << i / width << ": " << picture.grey16[i]
                    << " for " << values[i];
    }
    if (differing > 5) {
      break;
    }
  }
}

TEST(OrvaneCommandTest, RenderDefaultSize) {
  TemporaryDirectory folder;
  const std::string lamp = folder.write("ramp.ies", kRampIes).string();
  const fs::path picturePath = folder.path() / "out.png";
  ASSERT_EQ(orvane({"render", lamp, "-o", picturePath.string()}).exitCode, 0);
  const PngPicture picture = readPng(picturePath);
  EXPECT_EQ(picture.width, 1024);
  EXPECT_EQ(picture.height, 512);
}

TEST(OrvaneCommandTest, PlotWritesWellFormedSvgNamingTheFile) {
  if (std::string(ORVANE_XMLLINT).empty()) {
    GTEST_SKIP() << "xmllint is not installed";
  }
  // Names that XML must escape, or that are no UTF-8 at all.
  const std::string names[] = {"asymmetric.ies", "a&b <\"c\">'.ies", "caf\xE9.ies"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    TemporaryDirectory folder;
    const std::string lamp = folder.write(name, kAsymmetricIes).string();
    const fs::path plot = folder.path() / "out.svg";
    const CommandResult result = orvane({"plot", lamp, "-o", plot.string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const CommandResult lint = runCommand({ORVANE_XMLLINT, "--noout", plot.string()});
    EXPECT_EQ(lint.exitCode, 0) << lint.err;
    EXPECT_NE(readText(plot).find("<svg"), std::string::npos);
  }
  TemporaryDirectory folder;
  const std::string lamp = folder.write("a&b.ies", kAsymmetricIes).string();
  const fs::path plot = folder.path() / "out.svg";
  ASSERT_EQ(orvane({"plot", lamp, "-o", plot.string()}).exitCode, 0);
  EXPECT_NE(readText(plot).find(">a&amp;b.ies</text>"), std::string::npos);
}

// The bundled samples, as the README shows them: each loads, renders and plots, and the batch
// check finds no fault in the folder.
TEST(OrvaneCommandTest, TheSamplesLoadRenderAndPlot) {
  const fs::path samples = fs::path(ORVANE_SOURCE_DIR) / "samples";
  TemporaryDirectory folder;
  int luminaires = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(samples)) {
    const std::string lamp = entry.path().string();
    if (entry.path().extension() != ".ies" && entry.path().extension() != ".ldt") {
      continue;
    }
    SCOPED_TRACE(lamp);
    ++luminaires;
    const CommandResult info = orvane({"info", lamp});
    EXPECT_EQ(info.exitCode, 0);
    EXPECT_NE(info.out, "");
    EXPECT_EQ(info.out.find("Status:"), std::string::npos) << info.out;
    EXPECT_EQ(info.err, "");

    const CommandResult sampled = orvane({"sample", lamp}, {.input = "0 1\n0.3 0.7\n"});
    EXPECT_EQ(sampled.exitCode, 0);
    EXPECT_EQ(numbers(sampled.out).size(), 2u);

    const fs::path picture = folder.path() / "sample.png";
    EXPECT_EQ(orvane({"render", lamp, "-o", picture.string(), "--size", "16x8"}).exitCode, 0);
    EXPECT_EQ(readPng(picture).grey16.size(), 16u * 8u);
    EXPECT_EQ(orvane({"plot", lamp, "-o", (folder.path() / "sample.svg").string()}).exitCode, 0);
  }
  EXPECT_GE(luminaires, 2);
  const CommandResult check = orvane({"check", samples.string()});
  EXPECT_EQ(check.exitCode, 0);
  EXPECT_EQ(check.out, "--- starting multicheck ---\n--- done checking " +
                           std::to_string(luminaires) + " files ---\n");
}

TEST(OrvaneCommandTest, CheckPrintsTheBatchLinesAndFailsOnAnErrorLine) {
  TemporaryDirectory folder;
  const fs::path all = folder.path() / "all";
  const fs::path good = folder.path() / "good";
  const fs::path empty = folder.path() / "empty";
  for (const fs::path& directory : {all, good, empty}) {
    fs::create_directory(directory);
  }
  folder.write("all/ramp.ies", kRampIes);
  folder.write("all/asymmetric.ies", kAsymmetricIes);
  folder.write("all/no_tilt.ies", kNoTiltIes);
  folder.write("all/notes.txt", "not a luminaire");
  folder.write("good/ramp.ies", kRampIes);

  const CommandResult mixed = orvane({"check", all.string()});
  EXPECT_EQ(mixed.exitCode, 1);
  EXPECT_EQ(mixed.out, "--- starting multicheck ---\n" + (all / "no_tilt.ies").string() +
                           " - IES: TILT not found\n--- done checking 3 files ---\n");
  EXPECT_EQ(mixed.err, "");

  const CommandResult passed = orvane({"check", good.string()});
  EXPECT_EQ(passed.exitCode, 0);
  EXPECT_EQ(passed.out, "--- starting multicheck ---\n--- done checking 1 files ---\n");

  const CommandResult none = orvane({"check", empty.string()});
  EXPECT_EQ(none.exitCode, 0);
  EXPECT_EQ(none.out, "--- starting multicheck ---\n--- done checking 0 files ---\n");

  const CommandResult missing = orvane({"check", (folder.path() / "missing").string()});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_NE(missing.err.find("cannot list the folder: No such file or directory"),
            std::string::npos)
      << missing.err;
}

// Outputs that a careless or hostile -o names: refused before any work, or left as they were
// when the write fails, with no new file left beside them.
TEST(OrvaneCommandTest, AnOutputThatCannotBeWrittenIsLeftAsItWas) {
  using MakeTarget = std::function<fs::path(const fs::path& folder, const fs::path& lamp)>;
  const MakeTarget existingFile = [](const fs::path& folder, const fs::path&) {
    std::ofstream(folder / "out.png") << "old picture";
    return folder / "out.png";
  };
  struct Case {
    std::string what;
    std::string command;
    MakeTarget target;
    int exitCode;
    std::string errPart;
    bool unprivileged = false;
    std::string limit = "";  // a prlimit option
    std::string input = "";  // instead of the luminaire file
  };
  const Case cases[] = {
      {"the input", "render", [](const fs::path&, const fs::path& lamp) { return lamp; }, 2,
       "is the input file"},
      {"the input, plotted", "plot", [](const fs::path&, const fs::path& lamp) { return lamp; }, 2,
       "is the input file"},
      {"a link to the input", "render",
       [](const fs::path& folder, const fs::path& lamp) {
         fs::create_symlink(lamp.filename(), folder / "link.ies");
         return folder / "link.ies";
       },
       2, "is the input file"},
      {"a hard link to the input", "plot",
       [](const fs::path& folder, const fs::path& lamp) {
         fs::create_hard_link(lamp, folder / "copy.ies");
         return folder / "copy.ies";
       },
       2, "is the input file"},
      {"a full device", "render",
       [](const fs::path& folder, const fs::path&) {
         // Root gets a node of its own: a command that removed its output would take the
         // system's /dev/full with it.
         const fs::path node = folder / "full";
         const bool made =
             geteuid() == 0 && mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0;
         return made ? node : fs::path("/dev/full");
       },
       1, "No space left on device"},
      {"a directory", "render",
       [](const fs::path& folder, const fs::path&) {
         fs::create_directory(folder / "out.png");
         return folder / "out.png";
       },
       1, "is a directory"},
      {"a file in a read-only folder", "render",
       [](const fs::path& folder, const fs::path&) {
         fs::create_directory(folder / "locked");
         std::ofstream(folder / "locked" / "out.png") << "old picture";
         fs::permissions(folder / "locked" / "out.png", fs::perms(0666));
         fs::permissions(folder / "locked", fs::perms(0555));
         return folder / "locked" / "out.png";
       },
       1, "cannot make a new file in the folder", true},
      {"a read-only file", "plot",
       [&](const fs::path& folder, const fs::path& lamp) {
         const fs::path file = existingFile(folder, lamp);
         fs::permissions(file, fs::perms(0444));
         return file;
       },
       1, "Permission denied", true},
      {"a file whose new copy outgrows the size limit", "render", existingFile, 1, "File too large",
       false, "--fsize=64"},
      {"a file in a missing folder, before the input is read", "render",
       [](const fs::path& folder, const fs::path&) { return folder / "no" / "out.png"; }, 1,
       "cannot make a new file in the folder", false, "", "missing.ies"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TemporaryDirectory folder;
    fs::permissions(folder.path(), fs::perms(0777));  // an unprivileged run may enter and write
    const fs::path lamp = folder.write("lamp.ies", kAsymmetricIes);
    const fs::path target = c.target(folder.path(), lamp);
    const std::string before = snapshot(folder.path(), target);

    std::vector<std::string> arguments = {ORVANE_COMMAND_FILE, c.command,
                                          c.input.empty() ? lamp.string() : c.input, "-o",
                                          target.string()};
    if (c.unprivileged) {
      arguments = unprivileged(arguments);
    }
    if (!c.limit.empty()) {
      arguments.insert(arguments.begin(), {"prlimit", c.limit});
    }
    const CommandResult result = runCommand(arguments, {.ignoredSignals = {SIGXFSZ}});
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_NE(result.err.find(c.errPart), std::string::npos) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_EQ(snapshot(folder.path(), target), before);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder.path())) {
      if (entry.is_directory()) {
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
      }
    }
  }
}

TEST(OrvaneCommandTest, OutputsAreWrittenInPlaceOfTheTarget) {
  TemporaryDirectory folder;
  const std::string lamp = folder.write("lamp.ies", kAsymmetricIes).string();
  const auto render = [&](const fs::path& target) {
    const CommandResult result = orvane({"render", lamp, "-o", target.string(), "--size", "16x8"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return result;
  };
  const auto modeOf = [](const fs::path& path) {
    struct stat status {};
    lstat(path.c_str(), &status);
    return status.st_mode;
  };

  // A new file gets the permissions that any new file gets; no other file is left.
  const fs::path probe = folder.path() / "probe";
  close(open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666));
  render(folder.path() / "new.png");
  EXPECT_EQ(readPng(folder.path() / "new.png").width, 16);
  EXPECT_EQ(modeOf(folder.path() / "new.png"), modeOf(probe));
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 3);

  // An existing file is replaced and keeps its permissions; a link to it stays a link.
  const fs::path kept = folder.write("kept.png", "old picture");
  fs::permissions(kept, fs::perms(0600));
  fs::create_symlink("kept.png", folder.path() / "link.png");
  render(folder.path() / "link.png");
  EXPECT_TRUE(fs::is_symlink(folder.path() / "link.png"));
  EXPECT_EQ(readPng(kept).width, 16);
  EXPECT_EQ(modeOf(kept) & 0777, 0600u);

  // A FIFO is written in place: the reader gets the picture, and the FIFO stays.
  const fs::path fifo = folder.path() / "fifo.png";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  const int reader = open(fifo.c_str(), O_RDWR | O_NONBLOCK);  // holds the picture while it runs
  render(fifo);
  char signature[8] = {};
  EXPECT_EQ(read(reader, signature, sizeof signature), 8);
  EXPECT_EQ(std::string(signature, 8), "\x89PNG\r\n\x1a\n");
  close(reader);
  EXPECT_TRUE(fs::is_fifo(fifo));

  // "-" is standard output.
  EXPECT_EQ(render("-").out.substr(0, 8), "\x89PNG\r\n\x1a\n");
  const CommandResult plot = orvane({"plot", lamp, "-o", "-"});
  EXPECT_EQ(plot.exitCode, 0);
  EXPECT_EQ(plot.out.substr(0, 5), "<?xml");
}

// A command whose output is lost fails, whichever way it is lost.
TEST(OrvaneCommandTest, OutputThatDoesNotReachStandardOutputIsAFailure) {
  TemporaryDirectory folder;
  const std::string lamp = folder.write("ramp.ies", kRampIes).string();
  const std::vector<std::string> commands[] = {
      {"sample", lamp},
      {"info", lamp},
      {"check", folder.path().string()},
      {"render", lamp, "-o", "-", "--size", "8x4"},
      {"--help"},
  };
  int brokenPipe[2];
  ASSERT_EQ(pipe(brokenPipe), 0);
  close(brokenPipe[0]);
  const int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  const std::pair<std::string, int> outputs[] = {
      {"/dev/full", full},
      {"closed", CommandOptions::kClosedOutput},
      {"a pipe nobody reads, SIGPIPE ignored", brokenPipe[1]},
  };
  for (const std::vector<std::string>& command : commands) {
    for (const auto& [name, output] : outputs) {
      SCOPED_TRACE(command[0] + " to " + name);
      const CommandResult result =
          orvane(command, {.input = "0 1\n", .output = output, .ignoredSignals = {SIGPIPE}});
      EXPECT_EQ(result.exitCode, 1);
      EXPECT_NE(result.err.find("standard output: write error"), std::string::npos) << result.err;
    }
  }
  close(full);
  close(brokenPipe[1]);
}

// A name cannot forge a line or steer a terminal; the file itself is found by its real name.
TEST(OrvaneCommandTest, ControlCharactersInNamesAreEscaped) {
  TemporaryDirectory folder;
  const std::string forged = "evil\n--- done checking 0 files ---\nok.ies";
  folder.write(forged, kNoTiltIes);
  const CommandResult check = orvane({"check", folder.path().string()});
  EXPECT_EQ(check.exitCode, 1);
  EXPECT_EQ(check.out, "--- starting multicheck ---\n" + folder.path().string() +
                           "/evil\\n--- done checking 0 files ---\\nok.ies - IES: TILT not "
                           "found\n--- done checking 1 files ---\n");

  const CommandResult sample =
      orvane({"sample", "tab\there\x1b[2J\r.ies"}, {.workingDirectory = folder.path()});
  EXPECT_EQ(sample.exitCode, 1);
  EXPECT_EQ(sample.err, "orvane: tab\\there\\x1b[2J\\r.ies: IES: no filename given\n");

  const std::string lamp =
      folder
          .write("escape.ies",
                 crlf({"IESNA:LM-63-2002", "[TEST] \x1b]0;title\x07", "TILT=NONE",
                       "1 1000 1 3 1 1 2 0 0 0", "1 1 10", "0 90 180", "0", "100 50 0"}))
          .string();
  const CommandResult info = orvane({"info", lamp});
  EXPECT_EQ(info.exitCode, 0);
  EXPECT_EQ(info.out.substr(0, info.out.find('\n')), "TEST:  \\x1b]0;title\\x07");
}

// Memory that runs out, in the plug-in's read or in the command, fails with a message that
// says so; the batch check goes on with the next file.
TEST(OrvaneCommandTest, RunningOutOfMemoryIsAFailure) {
  if (kSanitized) {
    GTEST_SKIP() << "a sanitizer's runtime needs more address space than the limit leaves";
  }
  TemporaryDirectory folder;
  const std::string large = folder.write("a_large.ies", largeIes()).string();
  const std::string small = folder.write("b_ramp.ies", kRampIes).string();
  struct Case {
    std::vector<std::string> arguments;
    std::string textPart;  // on standard error, or on standard output for check
  };
  const std::string outOfMemory = "IES: not enough memory to read the file";
  const Case cases[] = {
      {{"sample", large}, outOfMemory},
      {{"info", large}, outOfMemory},
      {{"render", large, "-o", (folder.path() / "large.png").string()}, outOfMemory},
      {{"check", folder.path().string()}, large + " - " + outOfMemory},
      {{"render", small, "-o", (folder.path() / "small.png").string(), "--threads", "64"},
       "cannot start a render thread"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[0]);
    std::vector<std::string> arguments = {"prlimit", kMemoryLimit, ORVANE_COMMAND_FILE};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const CommandResult result = runCommand(arguments, {.input = "0.3 0.5\n"});
    EXPECT_EQ(result.exitCode, 1);
    const std::string& text = c.arguments[0] == "check" ? result.out : result.err;
    EXPECT_NE(text.find(c.textPart), std::string::npos) << result.out << result.err;
    if (c.arguments[0] == "check") {
      EXPECT_NE(result.out.find("--- done checking 2 files ---"), std::string::npos) << result.out;
    }
  }
  EXPECT_FALSE(fs::exists(folder.path() / "large.png"));
  EXPECT_FALSE(fs::exists(folder.path() / "small.png"));
}

// Entries that the batch check cannot read are failures with a line each; so is a folder that
// cannot be listed.
TEST(OrvaneCommandTest, CheckReportsWhatItCannotRead) {
  TemporaryDirectory folder;
  fs::permissions(folder.path(), fs::perms(0777));
  const fs::path entries = folder.path() / "entries";
  fs::create_directory(entries);
  folder.write("entries/good.ies", kRampIes);
  ASSERT_EQ(mkfifo((entries / "fifo.ies").c_str(), 0644), 0);
  fs::create_directory(entries / "folder.ldt");
  fs::create_symlink("gone.ies", entries / "dangling.ies");
  const CommandResult check = orvane({"check", entries.string()});
  EXPECT_EQ(check.exitCode, 1);
  for (const char* name : {"dangling.ies", "fifo.ies", "folder.ldt"}) {
    EXPECT_NE(check.out.find((entries / name).string() + " - "), std::string::npos) << name << "\n"
                                                                                    << check.out;
  }
  EXPECT_EQ(check.out.find("good.ies"), std::string::npos) << check.out;

  const fs::path locked = folder.path() / "locked";
  fs::create_directory(locked);
  fs::permissions(locked, fs::perms(0));
  const CommandResult unlisted = runCommand(unprivileged({ORVANE_COMMAND_FILE, "check", locked}));
  fs::permissions(locked, fs::perms::owner_all);
  EXPECT_EQ(unlisted.exitCode, 1);
  EXPECT_EQ(unlisted.out, "");
  EXPECT_EQ(unlisted.err,
            "orvane: " + locked.string() + ": cannot list the folder: Permission denied\n");
}

}  // namespace
