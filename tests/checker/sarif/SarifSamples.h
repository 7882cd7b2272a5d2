// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// Hand-made files and diagnostics that between them give every field the
// SARIF log writes: notes, fixes, multi-line and empty regions, a file that
// is not UTF-8, names that need percent-encoding, text that needs escaping.
#pragma once

#include <string>
#include <vector>

#include "rules/Diagnostic.h"
#include "text/Sarif.h"

namespace vesk_test {

struct SarifSample {
    std::string path;
    std::string bytes;
    bool readable;
    std::vector<vesk::Diagnostic> diagnostics;
};

const std::vector<SarifSample>& sarifSamples();

// The tool, the source root (/src/device) and the outcome of the run, as the
// samples' logs name them.
vesk::SarifRun sampleRun();

// The log of samples, their files as SarifFile rows.
std::string sampleLog(const std::vector<SarifSample>& samples,
                      const vesk::DiagnosticOptions& options);

}  // namespace vesk_test
