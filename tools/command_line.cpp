#include "command_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>

#include "ascii_case.h"
#include "commands.h"
#include "printable_text.h"

namespace {

// Larger pictures than this would take gigabytes of memory.
constexpr int kMaxImageSide = 16384;
constexpr int kMaxThreads = 256;
// More planes than this would crowd the diagram beyond reading.
constexpr size_t kMaxPlanes = 6;

std::optional<int> parseCount(std::string_view text, int largest) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || value < 1 || value > largest) {
    return std::nullopt;
  }
  return value;
}

// "WxH", both sides from 1 to kMaxImageSide.
void addSize(CLI::App& app, CommandLine& line) {
  app.add_option_function<std::string>(
         "--size",
         [&line](const std::string& text) {
           const size_t cross = text.find('x');
           const std::optional<int> width =
               parseCount(std::string_view(text).substr(0, cross), kMaxImageSide);
           const std::optional<int> height =
               cross == std::string::npos
                   ? std::nullopt
                   : parseCount(std::string_view(text).substr(cross + 1), kMaxImageSide);
           if (!width || !height) {
             throw CLI::ValidationError("--size wants WIDTHxHEIGHT, each from 1 to " +
                                        std::to_string(kMaxImageSide) + ", not '" + text + "'");
           }
           line.width = *width;
           line.height = *height;
         },
         "its size in pixels (default 1024x512)")
      ->option_text("WxH");
}

void addCompression(CLI::App& app, CommandLine& line) {
  app.add_option_function<std::string>(
         "--compression",
         [&line](const std::string& text) {
           if (text != "fast" && text != "best") {
             throw CLI::ValidationError("--compression wants fast or best, not '" + text + "'");
           }
           line.compression = text == "fast" ? PngCompression::kFast : PngCompression::kBest;
         },
         "fast (the default) or best: a file about 40% smaller, for four times the compression "
         "work")
      ->option_text("fast|best");
}

// "C0,C90,22.5": C-plane angles from 0 to 360 degrees, the C optional; nothing when the text
// is not such a list of at most kMaxPlanes angles.
std::optional<std::vector<double>> parsePlanes(std::string_view text) {
  std::vector<double> planes;
  size_t start = 0;
  while (start <= text.size() && planes.size() < kMaxPlanes) {
    const size_t comma = std::min(text.find(',', start), text.size());
    std::string_view item = text.substr(start, comma - start);
    if (item.starts_with('C') || item.starts_with('c')) {
      item.remove_prefix(1);
    }
    double angle = -1;
    const char* end = item.data() + item.size();
    auto [stop, error] = std::from_chars(item.data(), end, angle);
    if (error != std::errc() || stop != end || !(angle >= 0 && angle <= 360)) {
      return std::nullopt;
    }
    planes.push_back(angle);
    start = comma + 1;
  }
  if (start <= text.size()) {
    return std::nullopt;  // more than kMaxPlanes
  }
  return planes;
}

void addPlanes(CLI::App& app, CommandLine& line) {
  app.add_option_function<std::string>(
         "--planes",
         [&line](const std::string& text) {
           std::optional<std::vector<double>> planes = parsePlanes(text);
           if (!planes) {
             throw CLI::ValidationError("--planes wants up to " + std::to_string(kMaxPlanes) +
                                        " C-plane angles from 0 to 360, such as C0,C45,C90, "
                                        "not '" +
                                        text + "'");
           }
           line.planes = std::move(*planes);
         },
         "the C-planes to draw (default C0,C90); each is drawn with its opposite half, C0 with "
         "C180")
      ->option_text("C0,C90,...");
}

// The output, "-" for standard output; a name with a suffix must have one of those that the
// subcommand writes, so that an SVG never lands in a .png file.
void addOutput(CLI::App& app, CommandLine& line, std::vector<std::string> suffixes) {
  std::string names;
  for (const std::string& suffix : suffixes) {
    names += (names.empty() ? "" : suffix == suffixes.back() ? " or " : ", ") + suffix;
  }
  CLI::Option* option =
      app.add_option("-o,--output", line.output, "the file to write, '-' for standard output")
          ->required()
          ->option_text("OUT" + (suffixes.empty() ? "" : suffixes.front()));
  if (suffixes.empty()) {
    return;
  }
  option->check(
      [suffixes, names](const std::string& name) -> std::string {
        const std::string found = asciiLowercase(std::filesystem::path(name).extension().string());
        if (name == "-" || found.empty() ||
            std::find(suffixes.begin(), suffixes.end(), found) != suffixes.end()) {
          return "";
        }
        return "writes " + names + " files, not " + found;
      },
      "", "suffix");
}

void addFile(CLI::App& app, CommandLine& line) {
  app.add_option("FILE", line.operands, "the luminaire file (.ies or .ldt)")
      ->required()
      ->expected(1)
      ->type_name("");
}

void addJson(CLI::App& app, CommandLine& line) {
  app.add_flag("--json", line.json, "print JSON instead of text");
}

template <int (*command)(PluginSession&, const CommandLine&)>
int withPlugin(const CommandLine& line) {
  PluginSession session(line);
  if (!session.ok()) {
    printError(session.error());
    return 1;
  }
  return command(session, line);
}

// What every subcommand that writes a file promises about its output.
constexpr std::string_view kOutputRule =
    "\nAn existing file is replaced only once the new one is complete, and never when it is the\n"
    "input file (exit code 2). A FIFO, a device or a name of an open descriptor (/dev/stdout,\n"
    "/dev/fd/N) is written in place.\n";

// Every subcommand in one row: its name, what follows the name in its usage, one line for the
// overview, its help, its options and what it runs.
struct Subcommand {
  const char* name;
  const char* usage;
  const char* summary;
  const char* help;
  void (*addOptions)(CLI::App& app, CommandLine& line);
  int (*run)(const CommandLine& line);
};

const Subcommand kSubcommands[] = {
    {"info", "FILE [--json]", "the file's header data as the shader's panel shows it",
     "Chooses the luminaire file as the shader's panel does and prints each of the panel's\n"
     "information rows as \"Label: value\", then \"Status: TEXT\" when the panel shows a status.\n"
     "A file that does not load exits with 1: the reader's own text goes to standard error,\n"
     "followed by a line that says which format the file was read as, why it may have failed\n"
     "and what to do. A note on a file that did load (a photometric type read as type C, a\n"
     "linear luminaire, the upper hemisphere alone) goes to standard error and leaves exit 0.\n",
     [](CLI::App& app, CommandLine& line) {
       addFile(app, line);
       addJson(app, line);
     },
     withPlugin<runInfo>},
    {"sample", "FILE < LINES_OF_U_V", "the grey value of each \"U V\" line of standard input",
     "Loads the file as a render does and reads texture coordinates from standard input, one\n"
     "line \"U V\" each (u around the vertical axis, 0 to 1 for 0 to 360 degrees; v = 1 at the\n"
     "first vertical angle, v = 0 at the last). Prints each sample's grey value with 17\n"
     "significant digits, one a line. A line that is not two numbers is reported with its number\n"
     "on standard error, and the command then exits with 1.\n",
     addFile, withPlugin<runSample>},
    {"render",
     "FILE -o OUT.png|OUT.pfm|OUT.exr [--size WxH] [--threads N] [--compression fast|best] "
     "[--absolute]",
     "the shader's texture as a 16-bit greyscale PNG, or as floats",
     "Renders the texture over the whole (u, v) square into a 16-bit greyscale PNG: u from left\n"
     "to right, v = 1 at the top row, each pixel sampled at its centre. Values are clamped to\n"
     "[0, 1] for the picture. The PNG is compressed for speed, each band of rows on the render\n"
     "thread that rendered it, as soon as it is done: zlib's level 1, each row stored as its\n"
     "differences from pixel to pixel. --compression best uses zlib's level 6 instead.\n"
     "A .pfm or .exr output holds the same samples as floats, neither clamped nor rounded, in one\n"
     "channel: relative to the peak of 1 or, with --absolute, in candela (times the peak\n"
     "intensity that summary gives). EXR needs a build with -DORVANE_OPENEXR=ON.\n",
     [](CLI::App& app, CommandLine& line) {
       addFile(app, line);
       addOutput(app, line, {".png", ".pfm", ".exr"});
       addSize(app, line);
       app.add_option("--threads", line.threads, "render threads (default: one per core)")
           ->check(CLI::Range(1, kMaxThreads))
           ->option_text("N");
       addCompression(app, line);
       app.add_flag("--absolute", line.absolute, "write candela into a .pfm or .exr file");
     },
     withPlugin<runRender>},
    {"plot", "FILE -o OUT.svg [--planes C0,C90,...]", "the polar intensity diagram as SVG",
     "Draws the polar intensity diagram of the file as SVG: vertical C-planes over the vertical\n"
     "angle (0 degrees pointing down), relative to the luminaire's peak, under the luminaire's\n"
     "name. Besides the planes asked for, the C-plane through the peak is drawn, labelled with\n"
     "its angle, when none of them comes within half a percent of the peak.\n",
     [](CLI::App& app, CommandLine& line) {
       addFile(app, line);
       addOutput(app, line, {".svg"});
       addPlanes(app, line);
     },
     withPlugin<runPlot>},
    {"check", "PATH... [-r] [--strict] [--json]", "checks luminaire files, and those in folders",
     "Loads each file given, and every .ies and .ldt file in each folder given (with -r also in\n"
     "its subfolders), as a render does. Prints a line for each file that failed, with the\n"
     "reader's text and a line that explains it, one for each note, and ends with the summary\n"
     "\"checked N files: F failed, W with notes\". Exits with 1 when a file failed or a folder\n"
     "could not be listed.\n",
     [](CLI::App& app, CommandLine& line) {
       app.add_option("PATH", line.operands, "luminaire files and folders")
           ->required()
           ->type_name("");
       app.add_flag("-r,--recursive", line.recursive, "descend into subfolders");
       app.add_flag("--strict", line.strict, "count a file with notes as failed");
       addJson(app, line);
     },
     withPlugin<runCheck>},
    {"summary", "FILE... [--json]", "the photometric figures of luminaire files",
     "Reads each file with the photometry library, without the plug-in, and prints the figures\n"
     "that a lighting artist sets a light by and a designer checks against a data sheet:\n"
     "absolute or relative photometry, the lamps, the luminous flux integrated over the measured\n"
     "grid, the efficiency (for EULUMDAT the light output ratio and downward flux fraction beside\n"
     "the file's own), the peak intensity and its direction, beam (50 %) and field (10 %) angles\n"
     "through the peak, the efficacy, and the intensity in candela that a renderer's light needs\n"
     "for the texture's peak of 1. Exits with 1 when a file does not read.\n",
     [](CLI::App& app, CommandLine& line) {
       app.add_option("FILE", line.operands, "luminaire files (.ies or .ldt)")
           ->required()
           ->type_name("");
       addJson(app, line);
     },
     runSummary},
    {"crlf", "FILE -o OUT", "writes a copy of FILE whose lines end in CR LF",
     "Writes a copy of the file with every line ended by CR LF, as luminaire files must be:\n"
     "lines that end in LF or CR alone get CR LF, the rest is copied byte for byte.\n"
     "",
     [](CLI::App& app, CommandLine& line) {
       addFile(app, line);
       addOutput(app, line, {});
     },
     runCrlf},
    {"convert", "FILE -o OUT.ies|OUT.ldt", "writes an IES file as EULUMDAT, or the other way",
     "Reads the file with the photometry library and writes its measured angles and intensities\n"
     "in the other format: IES LM-63-2002 in candela (cd/klm x lamp lumens / 1000), or EULUMDAT\n"
     "in cd/klm (cd x 1000 / lamp lumens; an absolute IES file takes its integrated flux as the\n"
     "lamp flux). Names, maker, number and date go along; the symmetry stays where the target can\n"
     "say it, else the planes are written around the whole circle. Photometric type A and B files\n"
     "are not converted. Standard output, or a name without a suffix, gets the other format.\n",
     [](CLI::App& app, CommandLine& line) {
       addFile(app, line);
       addOutput(app, line, {".ies", ".ldt"});
     },
     runConvert},
};

const Subcommand* subcommandOf(const CLI::App* app) {
  for (const Subcommand& subcommand : kSubcommands) {
    if (app->get_name() == subcommand.name) {
      return &subcommand;
    }
  }
  return nullptr;
}

std::string usageText(const CLI::App* app) {
  if (const Subcommand* subcommand = subcommandOf(app)) {
    return std::string("usage: orvane ") + subcommand->name + " " + subcommand->usage + "\n";
  }
  return "usage: orvane [--plugin PATH] [--document DIR] [--verbose] COMMAND ARGUMENTS\n"
         "       orvane --help | COMMAND --help | --version\n";
}

constexpr const char* kGlobalGroup = "Options for every command";

// Help as usage, what the subcommand does, then the options: its own and those of every
// subcommand.
class HelpFormatter : public CLI::Formatter {
 public:
  std::string make_help(const CLI::App* app, std::string, CLI::AppFormatMode mode) const override {
    std::string text = usageText(app) + "\n";
    if (const Subcommand* subcommand = subcommandOf(app)) {
      text += subcommand->help;
      if (app->get_option_no_throw("--output") != nullptr) {
        text += kOutputRule;
      }
      const CLI::App* orvane = app->get_parent();
      text += "\n" + make_positionals(app) + make_groups(app, mode) + "\n" +
              make_group(kGlobalGroup, false, orvane->get_options([](const CLI::Option* option) {
                return option->get_group() == kGlobalGroup;
              })) +
              "\n";
      return text;
    }
    text += "A standalone host for the Orvane shader plug-in.\n\nCommands:\n";
    for (const Subcommand& subcommand : kSubcommands) {
      char line[160];
      std::snprintf(line, sizeof line, "  %-8s %s\n", subcommand.name, subcommand.summary);
      text += line;
    }
    text += "\nRun 'orvane COMMAND --help' for a command's options.\n\n" + make_groups(app, mode);
    return text;
  }
};

}  // namespace

int runCommandLine(int argc, char** argv, const char* version) {
  CommandLine line;
  line.commandPath = argc > 0 ? argv[0] : "orvane";
  CLI::App app("", "orvane");
  app.formatter(std::make_shared<HelpFormatter>());
  app.require_subcommand(1);
  app.set_version_flag("--version", std::string("orvane ") + version, "print the version");
  app.add_option("--plugin", line.plugin,
                 "the plug-in library (default: Orvane.so beside orvane; a name without a slash "
                 "is a file in the current folder)")
      ->option_text("PATH")
      ->group(kGlobalGroup);
  app.add_option("--document", line.document,
                 "where a file not found as given is looked for, as in a render: the active "
                 "document's folder and its tex folder (default: the current folder)")
      ->option_text("DIR")
      ->group(kGlobalGroup);
  app.add_flag("--verbose", line.verbose, "show the plug-in's start banner")->group(kGlobalGroup);
  for (const Subcommand& subcommand : kSubcommands) {
    CLI::App* sub = app.add_subcommand(subcommand.name, subcommand.summary);
    sub->fallthrough();
    subcommand.addOptions(*sub, line);
  }

  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& shown) {
    // --help or --version: what they print goes to standard output.
    if (dynamic_cast<const CLI::CallForVersion*>(&shown) != nullptr) {
      std::printf("%s\n", shown.what());
    } else {
      std::fputs(app.help().c_str(), stdout);
    }
    return 0;
  } catch (const CLI::ParseError& error) {
    const std::vector<CLI::App*> chosen = app.get_subcommands();
    std::string message = error.what();
    if (chosen.empty()) {
      const std::vector<std::string> rest = app.remaining();
      message = rest.empty() ? "no command given" : "unknown command '" + rest.front() + "'";
    }
    std::fprintf(stderr, "orvane: %s\n%s", printable(message).c_str(),
                 usageText(chosen.empty() ? &app : chosen.front()).c_str());
    return 2;
  }
  return subcommandOf(app.get_subcommands().front())->run(line);
}
