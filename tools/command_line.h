// The orvane command's arguments: what to do, on what, with which options.
#pragma once

#include <string>
#include <vector>

enum class Command { kNone, kInfo, kSample, kRender, kPlot, kCheck };

struct CommandLine {
  Command command = Command::kNone;
  bool help = false;
  bool version = false;
  bool verbose = false;
  std::string plugin;    // empty: Orvane.so beside the command
  std::string document;  // empty: the current folder
  std::string operand;   // the luminaire file, or the directory of check
  std::string output;    // -o
  int width = 1024;
  int height = 512;
  int threads = 0;  // 0: one per core
};

struct ParsedCommandLine {
  CommandLine commandLine;
  std::string error;  // not empty: the arguments were wrong, and this says how
};

// Options may stand before or after the command; "--name value" and "--name=value" are alike,
// and "--" ends the options.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The help text of the command, or of orvane as a whole for Command::kNone.
std::string helpText(Command command);
// The short usage lines that follow an error.
std::string usageText(Command command);
