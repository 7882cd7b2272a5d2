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

const std::vector<DiagnosticCase>& diagnosticCases();

void PrintTo(const DiagnosticCase& c, std::ostream* os);

}  // namespace vesk_test
