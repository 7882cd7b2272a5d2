// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// The fixes of a file's diagnostics as one set of edits, and the bytes
// they make: what each round of --fix does.
#pragma once

#include <stddef.h>

#include <string>
#include <vector>

#include "rules/Diagnostic.h"

namespace vesk {

// Which fixes are made: none, --fix or --unsafe-fixes.
enum class FixMode { kNone, kSafe, kSafeAndUnsafe };

// The least applicability a mode other than kNone makes: Safe for --fix,
// Unsafe for --unsafe-fixes. A display-only fix no mode makes.
Applicability requiredBy(FixMode mode);

// The fixes made of diagnostics in file order, those that apply at what
// mode requires (never an ignored diagnostic's). A fix stands or falls
// whole: it is dropped when any of its edits overlaps one kept from an
// earlier fix, starts where one does, or falls outside fileSize bytes.
// Each diagnostic whose fix is kept goes to *madeFor, when given, once for
// each such fix.
std::vector<FixIt> collectFixes(const std::vector<Diagnostic>& diagnostics, size_t fileSize,
                                FixMode mode, std::vector<DiagId>* madeFor = nullptr);

// bytes with edits (as collectFixes returns them) made; every byte outside
// them is kept as it was.
std::string appliedFixes(const std::string& bytes, const std::vector<FixIt>& edits);

}  // namespace vesk
