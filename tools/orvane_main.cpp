// orvane: a standalone host for the Orvane shader plug-in.
#include <fcntl.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "plugin_session.h"
#include "run_command_line.h"
#include "signal_cleanup.h"

namespace {

// A standard stream that was closed when the command started gets /dev/null, opened so that
// using it fails: otherwise the next file that the command opens would take its number, and
// what the command prints would land in that file.
void guardClosedStandardStreams() {
  for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (fcntl(fd, F_GETFD) < 0 && errno == EBADF) {
      const int opened = open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
      if (opened != fd) {
        std::_Exit(1);  // nothing can be said: the stream for it is gone
      }
    }
  }
}

// Output that did not reach standard output makes the command fail, whatever it did besides.
int finishStandardOutput(int exitCode) {
  errno = 0;
  const bool written = std::fflush(stdout) == 0 && !std::ferror(stdout);
  const int writeError = errno;  // 0 when the write failed earlier and its reason is gone
  const bool closed = close(STDOUT_FILENO) == 0;
  if (written && closed) {
    return exitCode;
  }
  const int error = written ? errno : writeError;
  printError(std::string("standard output: write error") +
             (error != 0 ? std::string(": ") + std::strerror(error) : ""));
  return exitCode == 0 ? 1 : exitCode;
}

// Freed blocks stay in a heap on huge pages for the next read: page faults cost more than parsing.
#ifdef __GLIBC__
constexpr std::size_t kHeapBlocks = std::size_t{32} << 20;  // the largest that glibc allows

// Huge pages over 16 MiB of fresh heap, whose head up to a 2 MiB boundary is kept for good.
void backHeapWithHugePages() {
  constexpr std::size_t kGrowth = std::size_t{16} << 20;
  constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
  constexpr std::size_t kChunkHeader = 32;  // room for glibc's bookkeeping around a block
  void* const grown = std::malloc(kGrowth);
  if (grown == nullptr) {
    return;
  }
  const auto start = reinterpret_cast<std::uintptr_t>(grown);
  std::free(grown);  // back to the heap's top, where the next blocks come from
  const std::uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
  madvise(reinterpret_cast<void*>(aligned), kGrowth - (aligned - start), MADV_HUGEPAGE);
  if (aligned - start > 2 * kChunkHeader) {
    static void* const head = std::malloc(aligned - start - kChunkHeader);
    static_cast<void>(head);
  }
}
#endif

void prepareHeap() {
#ifdef __GLIBC__
  mallopt(M_MMAP_THRESHOLD, kHeapBlocks);
  mallopt(M_TRIM_THRESHOLD, -1);  // never shrink the heap
  backHeapWithHugePages();
#endif
}

int runCaught(int argc, char** argv) {
  try {
    return runCommandLine(argc, argv, ORVANE_VERSION);
  } catch (const std::bad_alloc&) {
    printError("not enough memory");
  } catch (const std::exception& error) {
    printError(error.what());
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  guardClosedStandardStreams();
  installSignalCleanup();
  prepareHeap();
  return finishStandardOutput(runCaught(argc, argv));
}
