// orvane render into a float picture (.pfm, .exr), which render hands over to.
#pragma once

#include <string>

#include "command_line.h"
#include "plugin_session.h"

// Whether the output's suffix names a float picture.
bool writesFloatPicture(const std::string& output);
int runFloatRender(PluginSession& session, const CommandLine& commandLine);
