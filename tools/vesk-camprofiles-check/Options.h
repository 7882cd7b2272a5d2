// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// The checker's command line.
#pragma once

#include <string>
#include <vector>

#include <android-base/result.h>

#include "rules/Diagnostic.h"
#include "text/DiagnosticText.h"
#include "text/SourceView.h"

namespace vesk {

struct CheckerOptions {
    std::vector<std::string> files;
    std::vector<std::string> lookups;
    std::vector<std::string> evictions;
    bool quiet = false;
    bool log = false;          // --log: the library's lines on standard error with --format=sarif
    bool reference = false;    // print the format and the catalogue, for the README
    bool fix = false;          // --fix
    bool fixDiff = false;      // --fix-diff
    bool unsafeFixes = false;  // --unsafe-fixes: unsafe fixes too
    bool sarif = false;        // --format=sarif
    // --sarif-root DIR, as an absolute path with every link resolved (by
    // default the working directory's), once the options are read; and
    // --sarif-category.
    std::string sarifRoot;
    std::string sarifCategory = "vesk-camprofiles-check/";
    bool explain = false;                         // --explain ID: print the help of one diagnostic
    DiagId explained = DiagId::rejected_element;  // its ID
    ColorWhen color = ColorWhen::kAuto;
    DiagnosticOptions diagnostics;
    bool answered = false;  // --help or --version, printed
    RenderOptions render;   // its colour is decided once the options are read
};

extern const char kCheckerUsage[];

// Reads the command line into *options (options->answered, once --help or
// --version is printed, leaves nothing to do). Fails with what is wrong, to be
// said after the program's name before ending with status 2: a usage error
// (with where the options are told), an ID --explain does not know, a
// --sarif-root that is no directory.
android::base::Result<void> parseCheckerOptions(int argc, char** argv, CheckerOptions* options);

// Whether the library's log lines go to standard error: in the plain form
// unless --quiet; with --format=sarif only on --log, since a machine form's
// standard error holds only what went wrong with the run.
bool libraryLogOnStderr(const CheckerOptions& options);

}  // namespace vesk
