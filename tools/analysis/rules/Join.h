// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

// The one place where what the scan saw meets what the library built: each
// profile element with its slot's record and, when it was rejected, the
// library's warning line.
#pragma once

#include <stddef.h>

#include <string>
#include <vector>

#include <VeskZuvCamProfiles.h>

#include "scan/ProfileScan.h"

namespace vesk {

struct JoinedElement {
    const ScannedElement* element;
    ElementKind kind;
    size_t slot;  // in the vector of its kind; for kOther, unused
    // The slot's record, null when the library rejected the element.
    const android::VeskZuvCamProfiles::PackageProfiles* package = nullptr;
    const android::VeskZuvCamProfiles::EvictedPackageProfiles* evicted = nullptr;
    std::string rejection;  // the library's warning line, for a rejected element

    bool isProfile() const { return kind != ElementKind::kOther; }
    bool isRecord() const { return package != nullptr || evicted != nullptr; }
};

struct Join {
    std::vector<JoinedElement> elements;  // one per scanned element, in document order
    // Empty when the scan and the registry agree; else what did not match.
    std::string mismatch;
};

// Pairs the scan with the registry that was loaded from the very same
// bytes. warnings are that load's warning lines, in the order they were
// logged: each rejected element logs exactly one. Checks that the elements
// of each kind match the slots one to one and that each rejected element
// has exactly one warning line; a disagreement is said in mismatch, never
// taken for a rejection.
Join joinWithRegistry(const ProfileScan& scan, const android::VeskZuvCamProfiles& profiles,
                      const std::vector<std::string>& warnings);

}  // namespace vesk
