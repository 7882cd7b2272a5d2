// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

#pragma once

#include <string>
#include <vector>

namespace vesk_test {

struct ProgramRun {
    int status;  // exit status, or -1 when the program did not exit normally
    std::string out;
    std::string err;
};

// Runs one of the build's own programs with args and collects its output.
// An emulated build runs it through its emulator, which passes the guest's
// environment on. stdinFile, when given, is fed to it through a pipe; dir,
// when given, is its working directory; stdoutFile, when given, takes its
// standard output in place of ProgramRun::out (/dev/full, say); setEnv
// ("NAME=value", ...) is added to its environment, replacing what it names;
// mergeErr sends standard error to standard output, interleaved as on a
// terminal, and leaves ProgramRun::err empty.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& stdinFile = "", const std::string& dir = "",
                      const std::string& stdoutFile = "",
                      const std::vector<std::string>& setEnv = {}, bool mergeErr = false);

}  // namespace vesk_test
