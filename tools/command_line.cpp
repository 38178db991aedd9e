#include "command_line.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace {

// Larger pictures than this would take gigabytes of memory.
constexpr int kMaxImageSide = 16384;
constexpr int kMaxThreads = 256;

struct CommandName {
  std::string_view name;
  Command command;
};
constexpr CommandName kCommands[] = {
    {"info", Command::kInfo}, {"sample", Command::kSample}, {"render", Command::kRender},
    {"plot", Command::kPlot}, {"check", Command::kCheck},
};

std::string_view nameOf(Command command) {
  for (const CommandName& entry : kCommands) {
    if (entry.command == command) {
      return entry.name;
    }
  }
  return "orvane";
}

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
bool parseSize(std::string_view text, CommandLine& commandLine) {
  const size_t cross = text.find('x');
  if (cross == std::string_view::npos) {
    return false;
  }
  std::optional<int> width = parseCount(text.substr(0, cross), kMaxImageSide);
  std::optional<int> height = parseCount(text.substr(cross + 1), kMaxImageSide);
  if (!width || !height) {
    return false;
  }
  commandLine.width = *width;
  commandLine.height = *height;
  return true;
}

class Parser {
 public:
  explicit Parser(const std::vector<std::string>& arguments) : arguments_(arguments) {}

  ParsedCommandLine run() {
    bool optionsEnded = false;
    for (next_ = 0; next_ < arguments_.size() && result_.error.empty();) {
      const std::string& argument = arguments_[next_++];
      if (!optionsEnded && argument == "--") {
        optionsEnded = true;
      } else if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
        option(argument);
      } else {
        operand(argument);
      }
    }
    if (result_.error.empty()) {
      checkComplete();
    }
    return result_;
  }

 private:
  void option(std::string_view argument) {
    std::string_view name = argument;
    std::optional<std::string> attached;
    if (const size_t equals = argument.find('=');
        argument.starts_with("--") && equals != argument.npos) {
      name = argument.substr(0, equals);
      attached = std::string(argument.substr(equals + 1));
    }
    CommandLine& line = result_.commandLine;
    if (name == "-h" || name == "--help") {
      line.help = true;
    } else if (name == "--version") {
      line.version = true;
    } else if (name == "--verbose") {
      line.verbose = true;
    } else if (name == "--plugin") {
      value(name, attached, line.plugin);
    } else if (name == "--document") {
      value(name, attached, line.document);
    } else if (name == "-o" || name == "--output") {
      forCommands(name, {Command::kRender, Command::kPlot});
      value(name, attached, line.output);
    } else if (name == "--size") {
      forCommands(name, {Command::kRender});
      std::string text;
      if (value(name, attached, text) && !parseSize(text, line)) {
        fail("--size wants WIDTHxHEIGHT, each from 1 to " + std::to_string(kMaxImageSide) +
             ", not '" + text + "'");
      }
    } else if (name == "--threads") {
      forCommands(name, {Command::kRender});
      std::string text;
      if (value(name, attached, text)) {
        std::optional<int> threads = parseCount(text, kMaxThreads);
        if (threads) {
          line.threads = *threads;
        } else {
          fail("--threads wants a count from 1 to " + std::to_string(kMaxThreads) + ", not '" +
               text + "'");
        }
      }
    } else {
      fail("unknown option '" + std::string(argument) + "'");
    }
  }

  // The option's value, attached with "=" or the next argument.
  bool value(std::string_view name, const std::optional<std::string>& attached,
             std::string& target) {
    if (attached) {
      target = *attached;
    } else if (next_ < arguments_.size()) {
      target = arguments_[next_++];
    } else {
      fail("option " + std::string(name) + " needs a value");
      return false;
    }
    return true;
  }

  // Options of one command must follow it.
  void forCommands(std::string_view name, std::initializer_list<Command> commands) {
    for (Command command : commands) {
      if (result_.commandLine.command == command) {
        return;
      }
    }
    if (result_.commandLine.command == Command::kNone) {
      fail("option " + std::string(name) + " must follow its command");
    } else {
      fail("option " + std::string(name) + " does not apply to " +
           std::string(nameOf(result_.commandLine.command)));
    }
  }

  void operand(const std::string& argument) {
    CommandLine& line = result_.commandLine;
    if (line.command == Command::kNone) {
      for (const CommandName& entry : kCommands) {
        if (argument == entry.name) {
          line.command = entry.command;
          return;
        }
      }
      fail("unknown command '" + argument + "'");
    } else if (line.operand.empty() && !argument.empty()) {
      line.operand = argument;
    } else {
      fail("unexpected argument '" + argument + "'");
    }
  }

  void checkComplete() {
    const CommandLine& line = result_.commandLine;
    if (line.help || line.version) {
      return;
    }
    if (line.command == Command::kNone) {
      fail("no command given");
    } else if (line.operand.empty()) {
      fail(line.command == Command::kCheck ? "no directory given" : "no file given");
    } else if (line.output.empty() &&
               (line.command == Command::kRender || line.command == Command::kPlot)) {
      fail("no output file given (-o)");
    }
  }

  void fail(std::string message) {
    if (result_.error.empty()) {
      result_.error = std::move(message);
    }
  }

  const std::vector<std::string>& arguments_;
  size_t next_ = 0;
  ParsedCommandLine result_;
};

constexpr std::string_view kGlobalOptions =
    "Options for every command:\n"
    "  --plugin PATH    the plug-in library to load (default: Orvane.so beside orvane); a name\n"
    "                   without a slash is a file in the current folder\n"
    "  --document DIR   the active document's folder, where a file that is not found as given\n"
    "                   is looked for, also in its tex folder (default: the current folder)\n"
    "  --verbose        show the plug-in's start banner\n"
    "  -h, --help       show this help\n";

// What render and plot promise about their output.
constexpr std::string_view kOutputRule =
    "\nAn existing file is replaced only once the new one is complete, and never when it is the\n"
    "input file (exit code 2). A FIFO or a device is written in place.\n";

}  // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments) {
  return Parser(arguments).run();
}

std::string usageText(Command command) {
  switch (command) {
    case Command::kInfo:
      return "usage: orvane info FILE\n";
    case Command::kSample:
      return "usage: orvane sample FILE < LINES_OF_U_V\n";
    case Command::kRender:
      return "usage: orvane render FILE -o OUT.png [--size WxH] [--threads N]\n";
    case Command::kPlot:
      return "usage: orvane plot FILE -o OUT.svg\n";
    case Command::kCheck:
      return "usage: orvane check DIR\n";
    case Command::kNone:
      break;
  }
  return "usage: orvane [--plugin PATH] [--document DIR] [--verbose] COMMAND ARGUMENTS\n"
         "       orvane --help | COMMAND --help | --version\n"
         "commands: info, sample, render, plot, check\n";
}

std::string helpText(Command command) {
  std::string text = usageText(command) + "\n";
  switch (command) {
    case Command::kInfo:
      text +=
          "Chooses the luminaire file as the shader's panel does and prints each of the panel's\n"
          "information rows as \"Label: value\", then \"Status: TEXT\" when the panel shows a\n"
          "status. A file that does not load exits with 1, and the reader's own error text goes\n"
          "to standard error.\n";
      break;
    case Command::kSample:
      text +=
          "Loads the file as a render does and reads texture coordinates from standard input,\n"
          "one line \"U V\" each (u around the vertical axis, 0 to 1 for 0 to 360 degrees; v = 1\n"
          "at the first vertical angle, v = 0 at the last). Prints each sample's grey value with\n"
          "17 significant digits, one a line. A line that is not two numbers is reported with its\n"
          "number on standard error, and the command then exits with 1.\n";
      break;
    case Command::kRender:
      text +=
          "Renders the texture over the whole (u, v) square into a 16-bit greyscale PNG: u from\n"
          "left to right, v = 1 at the top row, each pixel sampled at its centre. Values are\n"
          "clamped to [0, 1] for the picture.\n"
          "  -o, --output OUT.png   the picture to write, '-' for standard output\n"
          "  --size WxH             its size in pixels (default 1024x512)\n"
          "  --threads N            render threads (default: one per core)\n";
      text += kOutputRule;
      break;
    case Command::kPlot:
      text +=
          "Draws the polar intensity diagram of the file as SVG: the C0-C180 and C90-C270 planes\n"
          "over the vertical angle (0 degrees pointing down), relative to the luminaire's peak.\n"
          "  -o, --output OUT.svg   the diagram to write, '-' for standard output\n";
      text += kOutputRule;
      break;
    case Command::kCheck:
      text +=
          "Runs the shader's batch check on DIR: reads every .ies and .ldt file in it (not in its\n"
          "subfolders) and prints the check's console lines on standard output, one\n"
          "\"PATH - TEXT\" line per failure between the start and end lines. Exits with 1 when a\n"
          "file failed or could not be read, or when DIR cannot be listed.\n";
      break;
    case Command::kNone:
      text +=
          "A standalone host for the Orvane shader plug-in.\n\n"
          "Commands:\n"
          "  info FILE                 the file's header data as the shader's panel shows it\n"
          "  sample FILE               the grey value of each \"U V\" line of standard input\n"
          "  render FILE -o OUT.png    the shader's texture as a 16-bit greyscale PNG\n"
          "  plot FILE -o OUT.svg      the polar intensity diagram as SVG\n"
          "  check DIR                 the batch check of every luminaire file in DIR\n"
          "\n"
          "Run 'orvane COMMAND --help' for a command's options.\n";
      break;
  }
  text += "\n" + std::string(kGlobalOptions);
  if (command == Command::kNone) {
    text += "  --version        print the version\n";
  }
  return text;
}
