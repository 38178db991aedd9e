// The orvane command, spawned as a user runs it, against the floor of a C++ hello world: its
// --version, which starts no plug-in, and info on a 480 KB IES file (361 horizontal by 181
// vertical angles), which loads the plug-in, its resources and the file. Then the whole render of
// a sample at 4096 x 2048 to /dev/null on 1 and 2 threads. Standard output and error go to
// /dev/null.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/luminaire_text.h"

extern char** environ;

namespace {

// Runs the program with its arguments and waits for it; whether it ran and exited with 0.
bool run(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const bool spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  return spawned && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// The 361 x 181 IES file, written to the temporary folder once.
const std::string& largeIesFile() {
  static const std::string path = [] {
    IesFile file;
    file.vertical.clear();
    for (int v = 0; v <= 180; ++v) {
      file.vertical.push_back(v);
    }
    file.horizontal.clear();
    for (int h = 0; h <= 360; ++h) {
      file.horizontal.push_back(h);
    }
    const double degree = std::acos(-1.0) / 180;
    file.fill([&](int h, int v) {
      const double down = std::max(0.0, std::cos(v * degree));
      const double hundredths = (7 * h + 3 * v) % 100;  // so that most values have two decimals
      return std::round(100 * (10000 * down * down * (1 + 0.4 * std::cos(h * degree)) + 125) +
                        hundredths) /
             100;
    });
    const std::filesystem::path name =
        std::filesystem::temp_directory_path() / "orvane_startup_bench_361x181.ies";
    std::ofstream(name, std::ios::binary) << file.text();
    return name.string();
  }();
  return path;
}

void spawnEach(benchmark::State& state, const std::vector<std::string>& arguments) {
  for (auto _ : state) {
    if (!run(arguments)) {
      state.SkipWithError(("failed: " + arguments[0] + " " + arguments[1]).c_str());
    }
  }
}

void BM_HelloWorld(benchmark::State& state) {
  spawnEach(state, {ORVANE_HELLO_WORLD_FILE, "hello"});
}

void BM_OrvaneVersion(benchmark::State& state) {
  spawnEach(state, {ORVANE_COMMAND_FILE, "--version"});
}

void BM_OrvaneInfo(benchmark::State& state) {
  spawnEach(state, {ORVANE_COMMAND_FILE, "info", largeIesFile()});
}

void BM_OrvaneRender(benchmark::State& state) {
  spawnEach(state, {ORVANE_COMMAND_FILE, "render",
                    ORVANE_SOURCE_DIR "/samples/orvane_wallwasher_isym0.ldt", "--size", "4096x2048",
                    "--threads", std::to_string(state.range(0)), "-o", "/dev/null"});
}

}  // namespace

BENCHMARK(BM_HelloWorld)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OrvaneVersion)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OrvaneInfo)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OrvaneRender)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
