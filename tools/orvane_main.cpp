// orvane: a standalone host for the Orvane shader plug-in.
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "command_line.h"
#include "plugin_session.h"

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

// Memory that one read of a luminaire file frees is kept for the next read (info reads its file
// as the panel does and again as a render does; check reads file after file) rather than given
// back to the system: every fresh page costs a page fault, and on a virtual machine a fault costs
// more than parsing the page's text. Blocks of up to 32 MB, the most that glibc allows, come from
// the reused heap.
void keepFreedMemory() {
#ifdef __GLIBC__
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, -1);  // never shrink the heap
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
  keepFreedMemory();
  return finishStandardOutput(runCaught(argc, argv));
}
