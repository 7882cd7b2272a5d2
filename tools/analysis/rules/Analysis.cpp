// SPDX-License-Identifier: Apache-2.0
// Copyright 2026 The libvesk_camprofiles Authors

#include "rules/Analysis.h"

#include <algorithm>
#include <utility>

#include "ProfileFormat.h"
#include "rules/Rules.h"

namespace vesk {

namespace format = android::profile_format;

std::unique_ptr<Analysis> analyze(ProfileScan scan, const android::VeskZuvCamProfiles& profiles,
                                  const std::vector<std::string>& warnings) {
    auto analysis = std::make_unique<Analysis>();
    analysis->scan = std::move(scan);
    const ProfileScan& scanned = analysis->scan;
    analysis->join = joinWithRegistry(scanned, profiles, warnings);
    ProfileReport& report = analysis->report;
    if (!analysis->join.mismatch.empty()) {
        report.diagnostics.push_back(diagnosticAt<DiagId::analysis_mismatch>(
                scanned.rootAt, 0, analysis->join.mismatch));
        return analysis;
    }

    std::vector<Diagnostic> elementDiagnostics;
    TakenNames taken;
    for (const JoinedElement& joined : analysis->join.elements) {
        if (joined.kind == ElementKind::kPackage) {
            report.packages++;
            if (joined.isRecord()) report.packageRecords++;
        } else if (joined.kind == ElementKind::kEvictedPackage) {
            report.evictions++;
            if (joined.isRecord()) report.evictionRecords++;
        }
        if (!joined.isProfile()) {
            checkIgnoredElement(scanned, *joined.element, &elementDiagnostics);
        } else if (joined.isRecord()) {
            checkRecord(scanned, *joined.element, &taken, &elementDiagnostics);
        } else {
            elementDiagnostics.push_back(rejectionOf(scanned, joined));
            checkRejectedValues(scanned, *joined.element, &elementDiagnostics);
        }
    }

    checkPairingNames(analysis->join.elements, taken, &elementDiagnostics);

    // After malformed XML the error says why nothing loaded.
    if (!scanned.empty && scanned.hasRoot && !scanned.malformed && report.packages == 0 &&
        report.evictions == 0) {
        report.diagnostics.push_back(diagnosticAt<DiagId::nothing_loaded>(
                scanned.rootAt, 0, format::kPackageElement, format::kEvictedPackageElement));
    }
    for (Diagnostic& diagnostic : elementDiagnostics) {
        report.diagnostics.push_back(std::move(diagnostic));
    }
    if (scanned.malformed) report.diagnostics.push_back(malformedXmlOf(scanned));
    // In file order, as a compiler reports, each with its notes after it:
    // the rules run element by element, and the malformed XML comes last,
    // but a reader goes down the file. Those at one place keep the rules'
    // order.
    std::stable_sort(report.diagnostics.begin(), report.diagnostics.end(),
                     [](const Diagnostic& a, const Diagnostic& b) {
                         return a.at.line != b.at.line ? a.at.line < b.at.line
                                                       : a.at.column < b.at.column;
                     });
    // A note's fix is shown and never made, as clang's fix-its on notes are,
    // whatever a rule built it as: so no form has to ask where a fix stands.
    for (Diagnostic& diagnostic : report.diagnostics) {
        const bool isNote = infoOf(diagnostic.id).level == Level::kNote;
        for (Fix& fix : diagnostic.fixes) {
            if (isNote) fix.applicability = Applicability::kDisplayOnly;
        }
        for (Diagnostic& note : diagnostic.notes) {
            for (Fix& fix : note.fixes) fix.applicability = Applicability::kDisplayOnly;
        }
    }
    // A file of another encoding is never fixed, so it is offered no fix
    // that --fix would not make.
    if (!scanned.readable()) {
        for (Diagnostic& diagnostic : report.diagnostics) {
            diagnostic.fixes.clear();
            for (Diagnostic& note : diagnostic.notes) note.fixes.clear();
        }
    }
    return analysis;
}

}  // namespace vesk
