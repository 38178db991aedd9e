#include "run_command_line.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <string_view>

#include "command_line.h"
#include "printable_text.h"
#include "subcommand.h"

namespace {

// What every subcommand that writes a file promises about its output.
constexpr std::string_view kOutputRule =
    "\nAn existing file is replaced only once the new one is complete, and never when it is the\n"
    "input file (exit code 2). A FIFO, a device or a name of an open descriptor (/dev/stdout,\n"
    "/dev/fd/N) is written in place.\n";

const Subcommand* subcommandOf(const CLI::App* app) {
  for (const Subcommand* subcommand : subcommands()) {
    if (app->get_name() == subcommand->name) {
      return subcommand;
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
    for (const Subcommand* subcommand : subcommands()) {
      char line[160];
      std::snprintf(line, sizeof line, "  %-8s %s\n", subcommand->name, subcommand->summary);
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
  for (const Subcommand* subcommand : subcommands()) {
    CLI::App* sub = app.add_subcommand(subcommand->name, subcommand->summary);
    sub->fallthrough();
    subcommand->addOptions(*sub, line);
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
