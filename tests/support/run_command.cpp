/*
 * Runs a program to its end with its standard streams tied to files in a scratch folder, then
 * reads those files into the result. The options become spawn file actions, which the child
 * carries out in the order they were added. The scratch folder lives until the function returns,
 * so the files are still there when they are read back.
 */
#include "support/run_command.h"
#include "support/file_bytes.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "support/temporary_directory.h"

extern char** environ;

CommandResult runCommand(const std::vector<std::string>& arguments, const CommandOptions& options) {
  // Files instead of pipes: the program can write as much as it likes while nobody reads.
  TemporaryDirectory streams;
  const std::string in = streams.write("in", options.input).string();
  const std::string out = (streams.path() / "out").string();
  const std::string err = (streams.path() / "err").string();

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, in.c_str(), O_RDONLY, 0);
  if (options.output == CommandOptions::kKeepOutput) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  } else if (options.output == CommandOptions::kClosedOutput) {
    posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
  } else {
    posix_spawn_file_actions_adddup2(&actions, options.output, STDOUT_FILENO);
  }
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Added after the opens, so the stream files are opened before the child changes its folder.
  if (!options.workingDirectory.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions, options.workingDirectory.c_str());
  }
  // The pointers lead into the caller's strings, which must stay unchanged until the spawn; the
  // null ends the list. There must be at least one argument, since argv[0] names the program.
  std::vector<char*> argv;
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);

  // A signal that is ignored stays ignored in the program that the spawn starts.
  std::vector<struct sigaction> previous(options.ignoredSignals.size());
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  for (size_t i = 0; i < options.ignoredSignals.size(); ++i) {
    sigaction(options.ignoredSignals[i], &ignore, &previous[i]);
  }
  CommandResult result;
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  for (size_t i = 0; i < options.ignoredSignals.size(); ++i) {
    sigaction(options.ignoredSignals[i], &previous[i], nullptr);
  }
  // posix_spawnp returns its error number; no child exists then, so there is nothing to wait for.
  if (spawned != 0) {
    result.err = "cannot run " + arguments[0];
    return result;
  }
  int status = 0;
  // A signal caught by the test may interrupt the wait with EINTR before status is filled; any
  // other failure ends the loop.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A program killed by a signal has no exit code and keeps the -1.
  if (WIFEXITED(status)) {
    result.exitCode = WEXITSTATUS(status);
  }
  result.out = fileBytes(out);
  result.err = fileBytes(err);
  return result;
}
