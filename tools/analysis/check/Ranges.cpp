// SPDX-License-Identifier: Apache-2.0
// Copyright 2027 The libvesk_camprofiles Authors

#include "check/Ranges.h"

#include <algorithm>

namespace vesk {

// Gathers what is displayed at one place of a diagnostic, either its own line or the note at index
// shown: a byte range and the edits that go with it. rangesOf finds the range and calls
// fixItsShownWith for the edits. Those are pointers into the diagnostic, so it must outlive the
// result with its fixes unchanged.
std::vector<ShownFixIt> fixItsShownWith(const Diagnostic& diagnostic, size_t shown) {
    std::vector<ShownFixIt> shownFixIts;
    if (shown != kOwnLine && shown >= diagnostic.notes.size()) return shownFixIts;
    for (const Fix& fix : diagnostic.fixes) {
        if (fix.shownWith != shown) continue;
        for (const FixIt& edit : fix.edits) shownFixIts.push_back({&edit, fix.applicability});
    }
    if (shown != kOwnLine) {
        for (const Fix& fix : diagnostic.notes[shown].fixes) {
            for (const FixIt& edit : fix.edits) shownFixIts.push_back({&edit, fix.applicability});
        }
    }
    std::stable_sort(
            shownFixIts.begin(), shownFixIts.end(),
            [](const ShownFixIt& a, const ShownFixIt& b) { return a.edit->begin < b.edit->begin; });
    return shownFixIts;
}

std::optional<DiagnosticRanges> rangesOf(const Diagnostic& diagnostic, size_t shown,
                                         const SourceBuffer& source) {
    if (shown != kOwnLine && shown >= diagnostic.notes.size()) return std::nullopt;
    const Diagnostic& place = shown == kOwnLine ? diagnostic : diagnostic.notes[shown];
    if (!source.shows(place.at.offset)) return std::nullopt;
    DiagnosticRanges ranges;
    const size_t begin = place.at.offset;
    // Cuts the length at the end of the source: offset 8 and length 5 in 10 bytes give 8 to 10.
    const size_t end = begin + std::min(place.length, source.size() - begin);
    ranges.primary = {begin, end};
    const size_t lineEnd = source.lineEnd(begin);
    // An empty range is widened by what characterAt returns, but stays empty at the line's end.
    if (end == begin && begin < lineEnd) {
        uint32_t c;
        ranges.primary.end = begin + source.characterAt(begin, lineEnd, &c);
    }
    ranges.fixIts = fixItsShownWith(diagnostic, shown);
    return ranges;
}

}  // namespace vesk
