// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace vesk_test {

// A small profile file and the diagnostics it must give, one case for each
// kind of warning, each note on an error and each note on a lookup. Both
// front ends of the analysis, the checker and the device test, run them.
struct DiagnosticCase {
    const char* label;
    std::string content;
    std::vector<std::string> lookups;      // the checker's arguments that ask
    std::vector<std::string> diagnostics;  // "LINE:COLUMN: SEVERITY: TEXT", in order
    std::vector<std::string> lookupNotes;  // the checker's, after the diagnostics
    int status;                            // the checker's exit status
    bool deviceFails;                      // the device test's verdict
};

// Every case: those of the rules on elements and records, then those of
// malformed XML and of where positions stand, then those of what
// hand-edited files were found to hold.
const std::vector<DiagnosticCase>& diagnosticCases();

// The fragments the cases are written in. Elements are indented by two, so
// that on each line of a case a Package's attributes stand at fixed
// columns: name 12, supportedPreviewSizes 25, and, with the default sizes,
// fpsRange 124.
std::string caseFile(const std::string& body);
std::string casePackage(const std::string& name, const std::string& preview = "1920x1080",
                        const std::string& fps = "5,30");
std::vector<DiagnosticCase> elementCases();
std::vector<DiagnosticCase> xmlCases();
std::vector<DiagnosticCase> trialCases();

void PrintTo(const DiagnosticCase& c, std::ostream* os);

}  // namespace vesk_test
