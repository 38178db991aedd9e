// The command's new output file is removed when a signal ends the command while it writes.
#pragma once

#include <signal.h>

#include <string>

// Installs the handlers: SIGINT, SIGTERM and SIGHUP remove the pending file (see PendingFile)
// and then end the command as the signal does by default; a signal that the command started
// with ignored stays ignored. SIGXFSZ is ignored, so that a write beyond the file size limit
// (ulimit -f) fails with EFBIG and is reported, instead of ending the command unannounced.
void installSignalCleanup();

// Holds SIGINT, SIGTERM and SIGHUP back in the calling thread while it lives, so that a file's
// creation or renaming and its registration happen as one step.
class SignalsHeld {
 public:
  SignalsHeld();
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

// The one file that a signal removes: name must outlive the registration, which forget() (or a
// new registration) ends. Call both while SignalsHeld lives.
void registerPendingFile(const std::string& name);
void forgetPendingFile();
