// SPDX-License-Identifier: Apache-2.0
// Copyright 2027 The libvesk_camprofiles Authors

#include "support/Tools.h"

#include <stdlib.h>
#include <unistd.h>

#include <string.h>

namespace vesk_test {

// Reads the environment to tell whether an outside program can be run and whether a test lacking
// one must fail.
bool programInstalled(const std::string& program) {
    const char* path = getenv("PATH");  // NOLINT(concurrency-mt-unsafe)
    if (path == nullptr) return false;
    const std::string dirs = path;
    size_t start = 0;
    // With <=, a trailing empty entry still counts: "/bin:" has size 5, and start 5 gives one more
    // pass, searching ".".
    while (start <= dirs.size()) {
        size_t colon = dirs.find(':', start);
        if (colon == std::string::npos) colon = dirs.size();
        std::string dir = dirs.substr(start, colon - start);
        if (dir.empty()) dir = ".";
        dir += '/';
        dir += program;
        if (access(dir.c_str(), X_OK) == 0) return true;
        start = colon + 1;
    }
    return false;
}

// Unset, empty or "true" gives false.
bool everyTestAsked() {
    const char* all = getenv("VESK_ALL_TESTS");  // NOLINT(concurrency-mt-unsafe)
    return all != nullptr && strcmp(all, "1") == 0;
}

}  // namespace vesk_test
