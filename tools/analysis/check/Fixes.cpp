// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

#include "check/Fixes.h"

#include <algorithm>

namespace vesk {

// Turns the fixes that diagnostics carry into one list of edits, then splices that list into the
// bytes. collectFixes is greedy: a fix taken earlier blocks a later one that conflicts with it, so
// the order of the diagnostics decides which wins. appliedFixes walks the bytes once, front to
// back, and so relies on the sorted order collectFixes returns.
Applicability requiredBy(FixMode mode) {
    return mode == FixMode::kSafeAndUnsafe ? Applicability::kUnsafe : Applicability::kSafe;
}

std::vector<FixIt> collectFixes(const std::vector<Diagnostic>& diagnostics, size_t fileSize,
                                FixMode mode, std::vector<DiagId>* madeFor) {
    std::vector<FixIt> kept;
    if (mode == FixMode::kNone) return kept;
    for (const Diagnostic& diagnostic : diagnostics) {
        for (const Fix& fix : diagnostic.fixes) {
            if (!fix.applies(requiredBy(mode))) continue;
            bool usable = !fix.edits.empty();
            for (size_t i = 0; usable && i < fix.edits.size(); i++) {
                const FixIt& edit = fix.edits[i];
                usable = edit.begin <= edit.end && edit.end <= fileSize;
                for (size_t j = 0; usable && j < i; j++) usable = !conflict(edit, fix.edits[j]);
                for (size_t j = 0; usable && j < kept.size(); j++) {
                    usable = !conflict(edit, kept[j]);
                }
            }
            if (!usable) continue;
            // Nothing is added until every edit has passed, so a fix never goes in by halves.
            kept.insert(kept.end(), fix.edits.begin(), fix.edits.end());
            if (madeFor != nullptr) madeFor->push_back(diagnostic.id);
        }
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const FixIt& a, const FixIt& b) { return a.begin < b.begin; });
    return kept;
}

std::string appliedFixes(const std::string& bytes, const std::vector<FixIt>& edits) {
    std::string out;
    size_t copied = 0;
    const FixIt* last = nullptr;
    for (const FixIt& edit : edits) {
        // Out of bytes or out of file order, as a caller might pass them;
        // collectFixes never gives such.
        if (edit.begin > edit.end || edit.end > bytes.size()) continue;
        if (last != nullptr && (edit.begin < last->end || conflict(edit, *last))) continue;
        // With bytes "abcdef" and edits {1, 3, "X"} and {4, 4, "Y"}, this appends "a" then "X",
        // next "d" then "Y"; the tail "ef" follows the loop, giving "aXdYef".
        out.append(bytes, copied, edit.begin - copied);
        out += edit.text;
        copied = edit.end;
        last = &edit;
    }
    out.append(bytes, copied, std::string::npos);
    return out;
}

}  // namespace vesk
