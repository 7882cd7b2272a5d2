// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// What the checker does with each checked file: one form of output each,
// chosen by main() from the options.
#pragma once

#include <memory>
#include <string>

#include "Options.h"
#include "check/Check.h"

namespace vesk {

class Consumer {
public:
    virtual ~Consumer() = default;
    // The file FILE (as given, "-" for standard input), checked; returns
    // its exit status.
    virtual int consume(const std::string& file, CheckedFile checked) = 0;
    // FILE could not be checked, for the reason problem; the run's exit
    // status is 2 then. Says so on standard error.
    virtual void failed(const std::string& file, const std::string& problem);
    // After every file; returns the exit status of what it writes then.
    virtual int finish() { return 0; }
};

// The plain form: the library's log, the summary, the diagnostics in the
// form compilers use, the lookups.
std::unique_ptr<Consumer> makeTextConsumer(const CheckerOptions& options);
// --fix and --fix-diff: the fixed file or the diff, then the plain form of
// the file --fix leaves.
std::unique_ptr<Consumer> makeFixConsumer(const CheckerOptions& options);
// --format=sarif: one log of every file.
std::unique_ptr<Consumer> makeSarifConsumer(const CheckerOptions& options);

// Where the checker's help is installed, as a file: URI, or empty: SARIF's
// informationUri, and what the language server's diagnostics link to.
std::string informationUri();

// The file as messages name it: "<stdin>" for "-".
std::string shownName(const std::string& file);

// One line the library logged, in logcat's brief form, escaped.
std::string libraryLogLine(const LogLine& line);
// The library's lines on standard error, where libraryLogOnStderr() says so.
void printLibraryLog(const CheckerOptions& options, const CheckedFile& checked);
// The plain report of one reading of a file: its diagnostics and, with
// answers, its summary line and lookups. Returns its exit status.
int printPlainReport(const CheckerOptions& options, const std::string& file,
                     const LoadedFile& loaded, bool withAnswers);

}  // namespace vesk
