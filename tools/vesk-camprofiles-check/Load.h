// A profile file as the checker holds it: read once, loaded by the library
// from a private copy of the very bytes scanned, and analysed.
#pragma once

#include <stdio.h>

#include <memory>
#include <string>
#include <vector>

#include <VeskZuvCamProfiles.h>

#include "rules/Analysis.h"

namespace vesk {

struct LoadedFile {
    std::unique_ptr<android::VeskZuvCamProfiles> profiles;
    std::unique_ptr<Analysis> analysis;
};

// Whether the library's log lines are shown as they come, in logcat's
// brief form, on standard error. They are kept for the analysis either way.
void echoLibraryLog(bool echo);
void routeLibraryLog();

// Reads in to its end (or to the look-ahead after its first XML error),
// loads it with the library and analyses it. file names it in messages.
// False, with the reason in error, when it cannot be read, copied or
// loaded.
bool loadProfileFile(FILE* in, LoadedFile* loaded, const std::string& file, std::string* error);

// The same for bytes in memory, as a fix makes them.
bool loadProfileBytes(const std::string& bytes, LoadedFile* loaded, const std::string& file,
                      std::string* error);

// Every byte of in, to its end: a fix rewrites the whole file, so it needs
// the bytes past any error too. False, with errno in error, when reading
// fails.
bool readWhole(FILE* in, std::string* bytes, int* error);

}  // namespace vesk
