// SPDX-License-Identifier: Apache-2.0
// Copyright 2027 The libvesk_camprofiles Authors

// Where a diagnostic stands, worked out once for every form: the terminal's
// caret line, a SARIF region and an editor's underline all take these
// spans, so that none of them can place a fault somewhere else.
#pragma once

#include <stddef.h>

#include <optional>
#include <vector>

#include "rules/Diagnostic.h"
#include "scan/Source.h"

namespace vesk {

// Bytes [begin, end) of the file.
struct ByteRange {
    size_t begin = 0;
    size_t end = 0;
};

// One edit shown on a line, with the weight of the fix it belongs to.
struct ShownFixIt {
    const FixIt* edit;
    Applicability applicability;
};

struct DiagnosticRanges {
    // The fault itself, as clang's caret and ranges mark it: its length from
    // its place, or the one character there where it has no length (none at
    // the end of a line). It may run on to later lines.
    ByteRange primary;
    // The fix-its the place's line shows, in file order, kept apart from the
    // fault: a caret line marks them too, but a fault is no wider for being
    // mended by an edit beside it.
    std::vector<ShownFixIt> fixIts;
};

// The fix-its shown with the line of diagnostic itself (shown == kOwnLine)
// or of its note number shown: the diagnostic's fixes that name that line
// and, for a note, the note's own suggestions. In file order; pointers into
// diagnostic.
std::vector<ShownFixIt> fixItsShownWith(const Diagnostic& diagnostic, size_t shown);

// The ranges of diagnostic itself (shown == kOwnLine), or of its note number
// shown; none where that place has no offset in source's text.
std::optional<DiagnosticRanges> rangesOf(const Diagnostic& diagnostic, size_t shown,
                                         const SourceBuffer& source);

}  // namespace vesk
