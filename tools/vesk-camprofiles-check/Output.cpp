// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

#include "Output.h"

#include <errno.h>
#include <stdio.h>

#include "SystemError.h"

namespace vesk {

// Sends text to the two standard streams and settles at the end whether it arrived. finishOutput()
// must be the last call, since it closes standard output and turns a lost write into exit status
// 2.
const char kProgram[] = "vesk-camprofiles-check";

namespace {

// A write that fails sets its stream's error flag, which finishOutput()
// reads.
void put(FILE* stream, const std::string& text) {
    (void)fwrite(text.data(), 1, text.size(), stream);
}

}  // namespace

void printAnswer(const std::string& text) {
    put(stdout, text);
}

void printDiagnostic(const std::string& text) {
    (void)fflush(stdout);
    put(stderr, text);
}

void printProblem(const std::string& problem) {
    printDiagnostic(std::string(kProgram) + ": " + problem + "\n");
}

int finishOutput(int status) {
    // Read before fclose(), after which the stream may not be touched. Closing writes out what is
    // still buffered, so a full disk may show only there.
    bool failed = ferror(stdout) != 0;
    if (fclose(stdout) != 0) {
        put(stderr,
            std::string(kProgram) + ": cannot write standard output: " + systemError(errno) + "\n");
        failed = true;
    } else if (failed) {
        put(stderr, std::string(kProgram) + ": cannot write standard output\n");
    }
    if (fflush(stderr) != 0 || ferror(stderr) != 0) failed = true;
    return failed ? 2 : status;
}

}  // namespace vesk
