#include "signal_cleanup.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Read by the handler, which may run on any thread: a lock-free pointer is safe there.
std::atomic<const char*> pendingFile{nullptr};
static_assert(std::atomic<const char*>::is_always_lock_free);

void removePendingFileAndEnd(int signal) {
  const int savedErrno = errno;  // a handler leaves errno as it found it
  if (const char* name = pendingFile.exchange(nullptr)) {
    unlink(name);
  }
  // The signal is held while its handler runs; once the handler returns, it ends the command
  // with the status that the signal gives.
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigaction(signal, &byDefault, nullptr);
  raise(signal);
  errno = savedErrno;
}

sigset_t endingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kEndingSignals) {
    sigaddset(&set, signal);
  }
  return set;
}

}  // namespace

void installSignalCleanup() {
  struct sigaction handler {};
  handler.sa_handler = removePendingFileAndEnd;
  handler.sa_mask = endingSignals();
  for (int signal : kEndingSignals) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) {
      sigaction(signal, &handler, nullptr);
    }
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, nullptr);
}

SignalsHeld::SignalsHeld() {
  const sigset_t set = endingSignals();
  pthread_sigmask(SIG_BLOCK, &set, &previous_);
}

SignalsHeld::~SignalsHeld() {
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

void registerPendingFile(const std::string& name) {
  pendingFile.store(name.c_str());
}

void forgetPendingFile() {
  pendingFile.store(nullptr);
}
