// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// The file format and the catalogue of diagnostics as Markdown tables, for
// docs/profile-file.md: printed by `vesk-camprofiles-check --reference`, and
// a test holds the page to it.
#pragma once

#include <string>

namespace vesk {

std::string referenceTables();

}  // namespace vesk
