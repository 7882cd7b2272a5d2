// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// Where the checker writes: answers to standard output, diagnostics and
// problems to standard error, each consumer through these alone.
#pragma once

#include <string>

namespace vesk {

extern const char kProgram[];

// Standard output: the summary, the answers, a fixed file, a diff, a log.
void printAnswer(const std::string& text);
// Standard error, after standard output is flushed, so that the two keep
// their order on one terminal.
void printDiagnostic(const std::string& text);
// "vesk-camprofiles-check: PROBLEM" on standard error.
void printProblem(const std::string& problem);

// The exit status to end with: status, or 2 when output did not reach its
// file, so that a report cut short never passes for a clean one.
int finishOutput(int status);

}  // namespace vesk
