// SPDX-License-Identifier: Apache-2.0
// Copyright 2027 The libvesk_camprofiles Authors

#pragma once

#include <stddef.h>

#include <ostream>
#include <string>
#include <vector>

namespace vesk_test {

// A file, the fix-its the checker offers for it, and what --fix makes of it.
struct FixCase {
    const char* label;
    std::string content;
    std::vector<std::string> fixits;  // "{L:C-L:C}:\"TEXT\"", after fix-it:"FILE":
    std::string fixed;                // the file after --fix --unsafe-fixes
    int recheck;                      // the exit status of the check after that
    // The unsafe fixes among them, which --fix alone leaves, and the file it
    // writes then ("" when it writes nothing).
    size_t unsafe = 0;
    std::string safeOnly = "";
};

void PrintTo(const FixCase& c, std::ostream* os);

constexpr char kSizes[] = " supportedVideoSizes=\"\" supportedPictureSizes=\"\"";
std::string fixCaseFile(const std::string& body);

// The fixes of what hand-edited files were found to hold: look-alike
// characters, misspelt encoding names, the malformed XML a merge or a paste
// leaves.
std::vector<FixCase> trialFixCases();

}  // namespace vesk_test
