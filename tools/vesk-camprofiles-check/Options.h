// The checker's command line.
#pragma once

#include <string>
#include <vector>

#include "rules/Diagnostic.h"
#include "text/DiagnosticText.h"

namespace vesk {

struct CheckerOptions {
    std::vector<std::string> files;
    std::vector<std::string> lookups;
    std::vector<std::string> evictions;
    bool quiet = false;
    bool reference = false;  // print the format and the catalogue, for the README
    DiagnosticOptions diagnostics;
    TextOptions text;
};

extern const char kCheckerUsage[];

// -1 when the options are good, else the exit status to end with, after
// printing the help, the version or what is wrong.
int parseCheckerOptions(int argc, char** argv, CheckerOptions* options);

}  // namespace vesk
