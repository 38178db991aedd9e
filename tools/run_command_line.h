// The orvane command's dispatch: from the process's arguments to the subcommand they name.
#pragma once

// Parses the arguments and runs the subcommand they name; returns the process's exit code: 0 on
// success, 1 when a file or the work failed, 2 for wrong arguments (said on standard error with
// the usage). --help and --version print on standard output.
int runCommandLine(int argc, char** argv, const char* version);
