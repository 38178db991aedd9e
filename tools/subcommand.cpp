#include "subcommand.h"

#include <CLI/CLI.hpp>

#include <filesystem>

#include "ascii_case.h"

void addFile(CLI::App& app, CommandLine& line) {
  app.add_option("FILE", line.operands, "the luminaire file (.ies or .ldt)")
      ->required()
      ->expected(1)
      ->type_name("");
}

void addOutput(CLI::App& app, CommandLine& line, std::string suffix) {
  CLI::Option* option =
      app.add_option("-o,--output", line.output, "the file to write, '-' for standard output")
          ->required()
          ->option_text("OUT" + suffix);
  if (suffix.empty()) {
    return;
  }
  option->check(
      [suffix](const std::string& name) -> std::string {
        const std::string found = asciiLowercase(std::filesystem::path(name).extension().string());
        if (name == "-" || found.empty() || found == suffix) {
          return "";
        }
        return "writes " + suffix + " files, not " + found;
      },
      "", "suffix");
}

void addJson(CLI::App& app, CommandLine& line) {
  app.add_flag("--json", line.json, "print JSON instead of text");
}

void addThreads(CLI::App& app, CommandLine& line, const std::string& description) {
  constexpr int kMaxThreads = 256;
  app.add_option("--threads", line.threads, description)
      ->check(CLI::Range(1, kMaxThreads))
      ->option_text("N");
}
