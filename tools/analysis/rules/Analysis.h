// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// What a profile file becomes in the library, told as a compiler tells it.
// The library's own slots decide what was rejected; the rules say where and
// why, and what loads but will not do what its author meant.
#pragma once

#include <stddef.h>

#include <memory>
#include <string>
#include <vector>

#include "rules/Diagnostic.h"
#include "rules/Join.h"
#include "scan/ProfileScan.h"

namespace vesk {

struct ProfileReport {
    size_t packages = 0;
    size_t packageRecords = 0;
    size_t evictions = 0;
    size_t evictionRecords = 0;
    std::vector<Diagnostic> diagnostics;  // in document order
};

// The join points into the scan's elements, so an analysis stays where it
// was made.
struct Analysis {
    ProfileScan scan;
    Join join;
    ProfileReport report;

    Analysis() = default;
    Analysis(const Analysis&) = delete;
    Analysis& operator=(const Analysis&) = delete;
};

// scan must be of the very bytes that profiles was loaded from, and warnings
// the warning lines of that load, in the order they were logged. The scan
// holds the whole file, so it is moved in, not copied. A join that does not
// match gives one fatal diagnostic, analysis_mismatch, and no other.
std::unique_ptr<Analysis> analyze(ProfileScan scan, const android::VeskZuvCamProfiles& profiles,
                                  const std::vector<std::string>& warnings);

}  // namespace vesk
