// The orvane command's subcommands. Each returns the process's exit code: 0 on success, 1 when
// the file or the work failed.
#pragma once

#include "command_line.h"
#include "plugin_session.h"

int runInfo(PluginSession& session, const CommandLine& commandLine);
int runSample(PluginSession& session, const CommandLine& commandLine);
int runRender(PluginSession& session, const CommandLine& commandLine);
int runPlot(PluginSession& session, const CommandLine& commandLine);
int runCheck(PluginSession& session, const CommandLine& commandLine);
