// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// Lookups answered from the registry the checker loaded, with the very
// search the library uses, and why one finds nothing when the file shows it.
#pragma once

#include <stddef.h>

#include <optional>
#include <string>

#include "rules/Analysis.h"
#include "rules/Diagnostic.h"

namespace vesk {

// The slot a lookup of name answers from, or the vector's size when none
// does: getPackageProfiles(name), or getEvictedPackageProfiles(name) when
// evicted.
size_t answeringSlot(const android::VeskZuvCamProfiles& profiles, const std::string& name,
                     bool evicted);

// The line the library logs when a lookup finds the record in slot, as it
// logs it.
std::string selectedRecordLine(const android::VeskZuvCamProfiles& profiles, size_t slot,
                               bool evicted);

// Why a lookup of name finds nothing, when the file shows it: a note at the
// element that would have answered (it is ignored for its name, it was
// rejected, its name was cut, or its name differs from the one asked for
// only by case or by characters no package name holds), else at the
// malformed XML where loading stopped before the end. None when the file
// does not say.
std::optional<Diagnostic> whyNotFound(const Analysis& analysis, const std::string& name,
                                      bool evicted);

}  // namespace vesk
