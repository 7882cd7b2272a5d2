// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

#include "rules/Join.h"

#include "ProfileFormat.h"
#include "rules/Diagnostic.h"

namespace vesk {

Join joinWithRegistry(const ProfileScan& scan, const android::VeskZuvCamProfiles& profiles,
                      const std::vector<std::string>& warnings) {
    Join join;
    const auto& packages = profiles.mPackageProfiles;
    const auto& evictions = profiles.mEvictedPackageProfiles;
    size_t nextPackage = 0, nextEviction = 0, nextWarning = 0;
    for (const ScannedElement& element : scan.elements) {
        // The element pointer leads into scan.elements, and the record pointers below come from
        // profiles, so both must outlive the returned Join.
        JoinedElement joined{&element, element.kind, 0, nullptr, nullptr, ""};
        if (element.kind == ElementKind::kPackage) {
            // Each kind counts its own slots, rejected elements included: Package, EvictedPackage,
            // Package get slots 0, 0 and 1. An element past the end of its vector keeps a null
            // record.
            joined.slot = nextPackage++;
            if (joined.slot < packages.size()) joined.package = packages[joined.slot];
        } else if (element.kind == ElementKind::kEvictedPackage) {
            joined.slot = nextEviction++;
            if (joined.slot < evictions.size()) joined.evicted = evictions[joined.slot];
        }
        if (joined.isProfile() && !joined.isRecord() && nextWarning < warnings.size()) {
            joined.rejection = warnings[nextWarning];
        }
        // Counts on even when the warnings have run out, so that the total can be compared with
        // warnings.size() below.
        if (joined.isProfile() && !joined.isRecord()) nextWarning++;
        join.elements.push_back(std::move(joined));
    }

    namespace format = android::profile_format;
    // Only the first disagreement is told, slots before warnings: with three Package elements and
    // two slots, the third looks rejected and would put the warning count off as well.
    if (nextPackage != packages.size()) {
        join.mismatch = textOf<TextId::mismatch_slots>(nextPackage, format::kPackageElement,
                                                       packages.size());
    } else if (nextEviction != evictions.size()) {
        join.mismatch = textOf<TextId::mismatch_slots>(nextEviction, format::kEvictedPackageElement,
                                                       evictions.size());
    } else if (nextWarning != warnings.size()) {
        join.mismatch = textOf<TextId::mismatch_warnings>(nextWarning, warnings.size());
    }
    return join;
}

}  // namespace vesk
