// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// write_sample_logs DIR: writes the SARIF logs of the hand-made samples
// into DIR, for scripts/validate-sarif to check.
#include <stdio.h>

#include <fstream>
#include <string>

#include "sarif/SarifSamples.h"

namespace {

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): a path and the log written there
bool writeLog(const std::string& path, const std::string& log) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << log;
    out.close();
    if (out) return true;
    (void)fprintf(stderr, "write_sample_logs: cannot write %s\n", path.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        (void)fprintf(stderr, "usage: write_sample_logs DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    const auto& samples = vesk_test::sarifSamples();
    vesk::DiagnosticOptions plain;
    vesk::DiagnosticOptions strict;
    strict.promoteAllWarnings();
    bool ok = writeLog(dir + "/samples.sarif", vesk_test::sampleLog(samples, plain));
    ok = writeLog(dir + "/strict.sarif", vesk_test::sampleLog(samples, strict)) && ok;
    ok = writeLog(dir + "/clean.sarif", vesk_test::sampleLog({samples.back()}, plain)) && ok;
    return ok ? 0 : 1;
}
