// The orvane command's subcommands. Each returns the process's exit code: 0 on success, 1 when
// the file or the work failed, 2 when the arguments ask for something it refuses to do.
#pragma once

#include <functional>
#include <string>

#include "command_line.h"
#include "output_file.h"
#include "plugin_session.h"

int runInfo(PluginSession& session, const CommandLine& commandLine);
int runSample(PluginSession& session, const CommandLine& commandLine);
int runRender(PluginSession& session, const CommandLine& commandLine);
int runPlot(PluginSession& session, const CommandLine& commandLine);
int runCheck(PluginSession& session, const CommandLine& commandLine);
int runCrlf(const CommandLine& commandLine);
int runSummary(const CommandLine& commandLine);
int runConvert(const CommandLine& commandLine);
// render into .pfm or .exr, which writesFloatPicture tells by the output's suffix.
int runFloatRender(PluginSession& session, const CommandLine& commandLine);
bool writesFloatPicture(const std::string& output);

// The work of render and plot on the loaded file: it writes its result to the output and
// returns the empty text on success, otherwise what went wrong.
using OutputWork = std::function<std::string(const ShaderNode& node, const OutputFile& output)>;
// Checks the output (-o) before any work, then runs work on the file loaded as a render does.
// An output that is the input file, as given or as the render found it, is refused with 2.
int renderToOutput(PluginSession& session, const CommandLine& commandLine, const OutputWork& work);
// Refuses an output that is the file called input, with a message; whether it did.
bool refuseInput(const OutputFile& output, const std::string& outputName, const std::string& input);
