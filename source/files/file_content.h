// A luminaire file's whole text, read through the host's file interface.
#pragma once

#include "sdk/filename.h"

// The whole file as text, up to its first zero byte; empty when it cannot be opened. A file too
// long for 32-bit positions throws std::bad_alloc, as memory that runs out.
void getFileContent(Filename fileName, String& text);
