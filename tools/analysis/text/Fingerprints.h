// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// A result's identity in a SARIF log, as code scanning keeps it from one run
// to the next: the rule, the element it stands in and its arguments, never
// its line, so that lines added above keep it and a renamed package does not.
#pragma once

#include <stddef.h>

#include <map>
#include <string>
#include <vector>

#include "rules/Diagnostic.h"
#include "scan/ProfileScan.h"

namespace vesk {

// "0123456789abcdef:1": the hash of what names diagnostic, and which result
// of the file with that hash this one is (counted in seen), so that two
// alike results keep two fingerprints. elements, the file's, may be null.
std::string fingerprintOf(const Diagnostic& diagnostic, const std::vector<ScannedElement>* elements,
                          std::map<std::string, size_t>* seen);

}  // namespace vesk
